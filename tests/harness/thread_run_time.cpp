/*
 * Reads the run times, names and states of a process's threads from the per-thread folders in
 * /proc. Each call reads afresh, so threads may come and go between two reads.
 * WaitUntilTheProgramRests joins the main thread's run time with the states of all threads.
 */
#include "thread_run_time.h"

#include <dirent.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

namespace {

std::string TaskFolder(pid_t pid) { return "/proc/" + std::to_string(pid) + "/task/"; }

// Whether no thread of the process runs or waits for a processor.
bool NoThreadRuns(pid_t pid) {
  DIR* tasks = opendir(TaskFolder(pid).c_str());
  if (tasks == nullptr) return false;
  bool resting = true;
  while (const dirent* entry = readdir(tasks)) {
    if (entry->d_name[0] == '.') continue;
    // A thread that ended after the listing gives state 0, which counts as resting.
    const char state = ThreadState(pid, pid_t(std::stol(entry->d_name)));
    if (state == 'R') resting = false;
  }
  closedir(tasks);
  return resting;
}

}  // namespace

int64_t MainThreadRunNs(pid_t pid) {
  // The first of schedstat's three numbers: time on the processor, in ns.
  std::ifstream stat(TaskFolder(pid) + std::to_string(pid) + "/schedstat");
  long long ns = -1;
  if (!(stat >> ns)) return -1;
  return ns;
}

std::map<pid_t, int64_t> ThreadRunNs(pid_t pid) {
  std::map<pid_t, int64_t> runs;
  DIR* tasks = opendir(TaskFolder(pid).c_str());
  if (tasks == nullptr) return runs;
  while (const dirent* entry = readdir(tasks)) {
    if (entry->d_name[0] == '.') continue;
    std::ifstream stat(TaskFolder(pid) + entry->d_name + "/schedstat");
    long long ns = 0;
    // A thread whose file can't be read is left out rather than listed with 0.
    if (stat >> ns) runs[pid_t(std::stol(entry->d_name))] = ns;
  }
  closedir(tasks);
  return runs;
}

std::string ThreadName(pid_t pid, pid_t thread) {
  std::ifstream comm(TaskFolder(pid) + std::to_string(thread) + "/comm");
  std::string name;
  std::getline(comm, name);
  return name;
}

char ThreadState(pid_t pid, pid_t thread) {
  std::ifstream file(TaskFolder(pid) + std::to_string(thread) + "/stat");
  std::stringstream text;
  text << file.rdbuf();
  // "tid (name) S ...": the name may hold spaces and parentheses itself.
  const std::string stat = text.str();
  // The last parenthesis ends the name, so in "7 (a) b) S 1" the state is the S two places after
  // it.
  const size_t nameEnd = stat.rfind(')');
  if (nameEnd == std::string::npos || nameEnd + 2 >= stat.size()) return 0;
  return stat[nameEnd + 2];
}

bool WaitUntilTheProgramRests(pid_t pid, int64_t ranSinceNs, int timeoutMs) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  for (;;) {
    const int64_t ran = MainThreadRunNs(pid);
    if (ran < 0) return false;
    // Both are needed: a program that has not yet been woken for its input rests too, but its run
    // time has not grown.
    if (ran > ranSinceNs && NoThreadRuns(pid)) return true;
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}
