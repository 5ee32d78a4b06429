#pragma once
// How long a program's main thread has run on a processor, as Linux counts
// it: for tests that must know whether the program has had a chance to act
// on their input, on a machine busy enough to keep it waiting for a while.
#include <sys/types.h>

#include <cstdint>

// Nanoseconds that the main thread of this process has spent running, or -1
// when the system does not tell (the process has ended, or /proc lacks it).
int64_t MainThreadRunNs(pid_t pid);

// Waits until the main thread of this process has run for at least runMs
// from now, or until timeoutMs have passed. False on the time-out, or when
// its run time cannot be read.
bool WaitUntilMainThreadRan(pid_t pid, int runMs, int timeoutMs);
