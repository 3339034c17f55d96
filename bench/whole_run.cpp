// Whole runs of the program beside a minimal C program that reads the same input and writes
// the same bytes, the floor for start-up, reading and writing: once with the numbers piped
// in, once with a long run of blanks before them read from a file. Each iteration runs the
// two one after the other, in turns first, so that both see the machine as it is at that
// moment: a shared machine's load changes from one second to the next, and two programs
// measured a second apart would carry that change into their ratio. The counters hold, per
// run, the CPU time (user and system, as wait4 reports it) and the wall time from the spawn
// to the end of the wait. A build with QUADRATIC_BENCH_CROSS also runs the programs
// cross-built for that processor, under its emulator (the emulator's time included) or
// natively. Each program runs from a fresh
// copy of its file (fresh_copy.h).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "fresh_copy.h"

extern char** environ;

namespace {

const std::string Numbers = "1 -3 2\n\n";

// Blanks of every kind before the numbers: spaces, tabs, line ends.
constexpr std::size_t BlankBytes = 16 << 20;

struct Run {
  std::string output;
  double cpuSeconds = 0, wallSeconds = 0;
};

double NowSeconds() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// A program, run by itself or under an emulator.
struct Program {
  const char* Path;
  const char* Emulator = nullptr;
};

// Runs the program with the descriptor input as its standard input (closed here) and, when
// feed is a pipe's writing end (else -1), the numbers written into it; the bytes the program
// wrote and the time it took.
Run RunProgram(Program program, int input, int feed) {
  program.Path = FreshCopy(program.Path);
  const double start = NowSeconds();
  int out[2];
  if (pipe(out) != 0) return {};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, input, 0);
  posix_spawn_file_actions_adddup2(&actions, out[1], 1);
  if (feed >= 0) posix_spawn_file_actions_addclose(&actions, feed);
  posix_spawn_file_actions_addclose(&actions, out[0]);
  char* argv[] = {const_cast<char*>(program.Emulator ? program.Emulator : program.Path),
                  const_cast<char*>(program.Emulator ? program.Path : nullptr), nullptr};
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  close(input);
  close(out[1]);
  if (feed >= 0) {
    // Short enough for the pipe's buffer: the write never waits for the reader.
    [[maybe_unused]] const ssize_t written = write(feed, Numbers.data(), Numbers.size());
    close(feed);
  }
  Run run;
  char buf[4096];
  for (ssize_t n; (n = read(out[0], buf, sizeof buf)) > 0;)
    run.output.append(buf, static_cast<std::size_t>(n));
  close(out[0]);
  if (spawned != 0) return run;
  int status = 0;
  rusage usage{};
  wait4(pid, &status, 0, &usage);
  run.wallSeconds = NowSeconds() - start;
  run.cpuSeconds = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                   static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) * 1e-6;
  return run;
}

Run RunPiped(Program program) {
  int in[2];
  if (pipe(in) != 0) return {};
  return RunProgram(program, in[0], in[1]);
}

// The file of blanks and numbers, made once and removed when the benchmarks end.
class BlankFile {
 public:
  BlankFile() {
    char name[] = "/tmp/quadratic-blanks-XXXXXX";
    const int fd = mkstemp(name);
    if (fd < 0) return;
    path_ = name;
    const std::string pattern = "   \t  \r\n        \t\n";
    std::string chunk;
    while (chunk.size() < (1 << 16)) chunk += pattern;
    chunk.resize(1 << 16);
    bool written = true;
    for (std::size_t n = 0; n < BlankBytes; n += chunk.size()) {
      written =
          written && write(fd, chunk.data(), chunk.size()) == static_cast<ssize_t>(chunk.size());
    }
    written = written &&
              write(fd, Numbers.data(), Numbers.size()) == static_cast<ssize_t>(Numbers.size());
    close(fd);
    if (!written) Remove();
  }
  ~BlankFile() { Remove(); }
  const std::string& Path() const { return path_; }

 private:
  void Remove() {
    if (!path_.empty()) unlink(path_.c_str());
    path_.clear();
  }
  std::string path_;
};

Run RunOnBlanks(Program program) {
  static const BlankFile file;
  const int input = file.Path().empty() ? -1 : open(file.Path().c_str(), O_RDONLY);
  if (input < 0) return {};
  return RunProgram(program, input, -1);
}

// The program and the floor side by side; every run must write what the native program
// writes.
template <Run (*Runner)(Program)>
void SideBySide(benchmark::State& state, Program program, Program floor) {
  const std::string expected = RunPiped({QUADRATIC_PATH}).output;
  double cpu[2] = {}, wall[2] = {};
  bool programFirst = true;
  for (auto _ : state) {
    for (const bool isProgram : {programFirst, !programFirst}) {
      const Run run = Runner(isProgram ? program : floor);
      if (run.output != expected || expected.empty()) {
        state.SkipWithError("the output differs from the program's");
        return;
      }
      cpu[isProgram ? 0 : 1] += run.cpuSeconds;
      wall[isProgram ? 0 : 1] += run.wallSeconds;
    }
    programFirst = !programFirst;
  }
  const auto perRun = benchmark::Counter::kAvgIterations;
  state.counters["quadratic_cpu"] = benchmark::Counter(cpu[0], perRun);
  state.counters["minimal_cpu"] = benchmark::Counter(cpu[1], perRun);
  state.counters["quadratic_wall"] = benchmark::Counter(wall[0], perRun);
  state.counters["minimal_wall"] = benchmark::Counter(wall[1], perRun);
}

void BM_PipedRuns(benchmark::State& state) {
  SideBySide<RunPiped>(state, {QUADRATIC_PATH}, {MINIMAL_SOLVER_PATH});
}
// Beside the minimal C program that also makes the system calls the program needs at start
// (minimal_solver.c), to tell how much of the gap those calls are.
void BM_PipedRunsWithStartCalls(benchmark::State& state) {
  SideBySide<RunPiped>(state, {QUADRATIC_PATH}, {MINIMAL_SOLVER_START_CALLS_PATH});
}
void BM_BlankRuns(benchmark::State& state) {
  SideBySide<RunOnBlanks>(state, {QUADRATIC_PATH}, {MINIMAL_SOLVER_PATH});
}

BENCHMARK(BM_PipedRuns)->Unit(benchmark::kMicrosecond)->UseRealTime()->MinTime(0.4);
BENCHMARK(BM_PipedRunsWithStartCalls)->Unit(benchmark::kMicrosecond)->UseRealTime()->MinTime(0.4);
BENCHMARK(BM_BlankRuns)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1);

#if defined(CROSS_QUADRATIC_PATH)
// The emulator's path is empty where the cross-built programs run natively.
const char* const CrossEmulator = CROSS_EMULATOR_PATH[0] != '\0' ? CROSS_EMULATOR_PATH : nullptr;

void BM_PipedRunsCrossBuilt(benchmark::State& state) {
  SideBySide<RunPiped>(state, {CROSS_QUADRATIC_PATH, CrossEmulator},
                       {CROSS_MINIMAL_SOLVER_PATH, CrossEmulator});
}

BENCHMARK(BM_PipedRunsCrossBuilt)->Unit(benchmark::kMicrosecond)->UseRealTime()->MinTime(1);
#endif

}  // namespace
