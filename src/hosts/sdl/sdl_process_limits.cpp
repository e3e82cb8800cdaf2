// sdl_process_limits.cpp -- the address-space limit, and the threads the user may still start.
#include "hosts/sdl/sdl_process_limits.h"

#include <dirent.h>
#include <sys/resource.h>
#include <sys/sysinfo.h>
#include <unistd.h>

#include <cctype>
#include <fstream>
#include <string>

namespace pathsong {

namespace {

// An accelerated renderer's threads (one a core, up to 32 in Mesa), the audio device's, the
// stop signals' watcher and the closing of the sound device, with room to spare.
constexpr long kThreadsTheGameMayWant = 64;

// The threads of one process whose real user is `user`; 0 for another user's, or one gone.
long threadsOf(const std::string& process, uid_t user) {
  std::ifstream status("/proc/" + process + "/status");
  bool ours = false;
  for (std::string line; std::getline(status, line);) {
    if (line.starts_with("Uid:")) {
      ours = std::stol(line.substr(4)) == static_cast<long>(user);
    } else if (line.starts_with("Threads:")) {
      return ours ? std::stol(line.substr(8)) : 0;
    }
  }
  return 0;
}

// The threads the user runs now, which the limit on the user's processes counts.
long threadsOfTheUser() {
  DIR* processes = ::opendir("/proc");
  if (processes == nullptr) {
    return 0;
  }
  long threads = 0;
  const uid_t user = ::getuid();
  while (const dirent* entry = ::readdir(processes)) {
    if (std::isdigit(static_cast<unsigned char>(entry->d_name[0])) != 0) {
      threads += threadsOf(entry->d_name, user);
    }
  }
  ::closedir(processes);
  return threads;
}

}  // namespace

bool addressSpaceLimited() {
  rlimit limit{};
  return getrlimit(RLIMIT_AS, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY;
}

bool fewThreadsLeft() {
  rlimit limit{};
  if (getrlimit(RLIMIT_NPROC, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) {
    return false;
  }
  const long allowed = static_cast<long>(limit.rlim_cur);
  // Most limits are far above every thread of the machine together: no need to count.
  struct sysinfo machine {};
  if (::sysinfo(&machine) == 0 &&
      allowed - static_cast<long>(machine.procs) >= kThreadsTheGameMayWant) {
    return false;
  }
  return allowed - threadsOfTheUser() < kThreadsTheGameMayWant;
}

}  // namespace pathsong
