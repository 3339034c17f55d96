// Whole runs of the program beside a minimal C program that reads the same input and writes
// the same bytes, the floor for start-up, reading and writing: once with the numbers piped
// in, once with a long run of blanks before them read from a file. The figure is the CPU time
// of the process run (user and system, as wait4 reports it), kept in the counter child_cpu;
// the benchmark's real time is the wall time of a run, spawning and waiting included. A build
// with QUADRATIC_BENCH_AARCH64 also runs the aarch64 programs under qemu-aarch64, the
// emulator's time included. Each program runs from a fresh copy of its file (fresh_copy.h).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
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
  double cpuSeconds = 0;
};

// A program, run by itself or under an emulator.
struct Program {
  const char* Path;
  const char* Emulator = nullptr;
};

// Runs the program with the descriptor input as its standard input (closed here) and, when
// feed is a pipe's writing end (else -1), the numbers written into it; the bytes the program
// wrote and the CPU time it took.
Run RunProgram(Program program, int input, int feed) {
  program.Path = FreshCopy(program.Path);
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
  for (ssize_t n; (n = read(out[0], buf, sizeof buf)) > 0;) run.output.append(buf, static_cast<std::size_t>(n));
  close(out[0]);
  if (spawned != 0) return run;
  int status = 0;
  rusage usage{};
  wait4(pid, &status, 0, &usage);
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
      written = written && write(fd, chunk.data(), chunk.size()) == static_cast<ssize_t>(chunk.size());
    }
    written = written && write(fd, Numbers.data(), Numbers.size()) == static_cast<ssize_t>(Numbers.size());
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

// Every run must write what the native program writes.
template <Run (*Runner)(Program)>
void Measure(benchmark::State& state, Program program) {
  const std::string expected = RunPiped({QUADRATIC_PATH}).output;
  double cpu = 0;
  for (auto _ : state) {
    const Run run = Runner(program);
    if (run.output != expected || expected.empty()) {
      state.SkipWithError("the output differs from the program's");
      break;
    }
    cpu += run.cpuSeconds;
  }
  state.counters["child_cpu"] = benchmark::Counter(cpu, benchmark::Counter::kAvgIterations);
}

void BM_Quadratic(benchmark::State& state) { Measure<RunPiped>(state, {QUADRATIC_PATH}); }
void BM_MinimalC(benchmark::State& state) { Measure<RunPiped>(state, {MINIMAL_SOLVER_PATH}); }
void BM_QuadraticBlanks(benchmark::State& state) { Measure<RunOnBlanks>(state, {QUADRATIC_PATH}); }
void BM_MinimalCBlanks(benchmark::State& state) { Measure<RunOnBlanks>(state, {MINIMAL_SOLVER_PATH}); }

// The runs' length is the wall time: the benchmark's own thread spends almost none.
BENCHMARK(BM_Quadratic)->Unit(benchmark::kMicrosecond)->UseRealTime()->MinTime(0.2);
BENCHMARK(BM_MinimalC)->Unit(benchmark::kMicrosecond)->UseRealTime()->MinTime(0.2);
BENCHMARK(BM_QuadraticBlanks)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(0.5);
BENCHMARK(BM_MinimalCBlanks)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(0.5);

#if defined(AARCH64_QUADRATIC_PATH)
void BM_QuadraticOnAarch64(benchmark::State& state) {
  Measure<RunPiped>(state, {AARCH64_QUADRATIC_PATH, QEMU_AARCH64_PATH});
}
void BM_MinimalCOnAarch64(benchmark::State& state) {
  Measure<RunPiped>(state, {AARCH64_MINIMAL_SOLVER_PATH, QEMU_AARCH64_PATH});
}

BENCHMARK(BM_QuadraticOnAarch64)->Unit(benchmark::kMicrosecond)->UseRealTime()->MinTime(0.5);
BENCHMARK(BM_MinimalCOnAarch64)->Unit(benchmark::kMicrosecond)->UseRealTime()->MinTime(0.5);
#endif

}  // namespace
