#pragma once
// How a program's threads run, as Linux tells it: how long each has been on a
// processor, and whether it sleeps now. For tests that must know whether the
// program has taken in their input, on a machine busy enough to keep it
// waiting for a while. Under Wine the Windows program's main thread is the
// process's main thread too.
#include <sys/types.h>

#include <cstdint>
#include <map>
#include <string>

// Nanoseconds that the main thread of this process has spent running, or -1
// when the system does not tell (the process has ended, or /proc lacks it).
int64_t MainThreadRunNs(pid_t pid);

// Nanoseconds that each thread of this process has spent running, by thread
// id; empty when the process has ended.
std::map<pid_t, int64_t> ThreadRunNs(pid_t pid);
// The name a thread of this process gave itself (or its program's), for reports.
std::string ThreadName(pid_t pid, pid_t thread);

// The state of one thread of this process, as /proc gives it: 'R' running or
// waiting for a processor, 'S' asleep, and so on; 0 when it cannot be read.
char ThreadState(pid_t pid, pid_t thread);

// Waits until the program has taken in whatever it was given: its main thread
// has run since its run time was ranSinceNs (MainThreadRunNs) and no thread of
// it runs or waits for a processor. False when that did not come within
// timeoutMs, or the run time cannot be read (the program has ended).
bool WaitUntilTheProgramRests(pid_t pid, int64_t ranSinceNs, int timeoutMs);
