#pragma once
// How long this process has run, for start-up figures that say what a player waits: from the
// moment the system started the process (read from /proc, to the system's clock tick: 10 ms on
// Linux), and, more finely, from the top of main. Header only, so a bare program can share it.
#include <chrono>
#include <cstdio>
#include <cstring>
#include <optional>

#if defined(__linux__)
#include <time.h>
#include <unistd.h>
#endif

namespace elf::process_clock {

using Clock = std::chrono::steady_clock;

inline Clock::time_point& mainStarted() {
  static Clock::time_point at = Clock::now();
  return at;
}

// Call first thing in main.
inline void markMain() { mainStarted() = Clock::now(); }

inline double secondsSinceMain() { return std::chrono::duration<double>(Clock::now() - mainStarted()).count(); }

// Seconds since the system started this process; none where the system does not say.
inline std::optional<double> secondsSinceStart() {
#if defined(__linux__)
  std::FILE* f = std::fopen("/proc/self/stat", "r");
  if (!f) return std::nullopt;
  char text[1024];
  size_t n = std::fread(text, 1, sizeof text - 1, f);
  std::fclose(f);
  text[n] = 0;
  // The program's name, in parentheses, may hold spaces: count fields after its last ')'.
  const char* p = std::strrchr(text, ')');
  if (!p) return std::nullopt;
  // Field 22, the start time in clock ticks since boot, is the 20th after the name.
  for (int field = 2; field < 22 && p; ++field) p = std::strchr(p + 1, ' ');
  unsigned long long ticks = 0;
  if (!p || std::sscanf(p + 1, "%llu", &ticks) != 1) return std::nullopt;
  long perSecond = sysconf(_SC_CLK_TCK);
  timespec now{};
  if (perSecond <= 0 || clock_gettime(CLOCK_BOOTTIME, &now) != 0) return std::nullopt;
  double started = double(ticks) / double(perSecond);
  return double(now.tv_sec) + double(now.tv_nsec) * 1e-9 - started;
#else
  return std::nullopt;
#endif
}

}  // namespace elf::process_clock
