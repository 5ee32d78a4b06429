#pragma once
// Ending a server process that a test started: asked first, then forced.
#include <sys/types.h>

// Waits up to timeoutMs for the child to end, and reaps it. True when it has.
bool WaitForEnd(pid_t pid, int timeoutMs);
// SIGTERM, then SIGKILL if it has not ended within a few seconds; reaps it.
void StopServer(pid_t pid);
