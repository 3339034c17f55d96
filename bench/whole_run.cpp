// A whole run of the program with piped input, beside a minimal C program that reads
// three numbers and writes the same bytes: the floor for start-up, reading and writing.
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

extern char** environ;

namespace {

const std::string Input = "1 -3 2\n\n";

// Runs the program with Input on its standard input; the bytes it wrote.
std::string RunPiped(const char* path) {
  int in[2], out[2];
  if (pipe(in) != 0 || pipe(out) != 0) return {};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, in[0], 0);
  posix_spawn_file_actions_adddup2(&actions, out[1], 1);
  posix_spawn_file_actions_addclose(&actions, in[1]);
  posix_spawn_file_actions_addclose(&actions, out[0]);
  char* argv[] = {const_cast<char*>(path), nullptr};
  pid_t pid = 0;
  posix_spawn(&pid, path, &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  close(in[0]);
  close(out[1]);
  // Short enough for the pipe's buffer: the write never waits for the reader.
  [[maybe_unused]] const ssize_t written = write(in[1], Input.data(), Input.size());
  close(in[1]);
  std::string output;
  char buf[4096];
  for (ssize_t n; (n = read(out[0], buf, sizeof buf)) > 0;) output.append(buf, static_cast<std::size_t>(n));
  close(out[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  return output;
}

void Run(benchmark::State& state, const char* path) {
  const std::string expected = RunPiped(QUADRATIC_PATH);
  for (auto _ : state) {
    const std::string output = RunPiped(path);
    if (output != expected) state.SkipWithError("the output differs from the program's");
  }
}

void BM_Quadratic(benchmark::State& state) { Run(state, QUADRATIC_PATH); }
void BM_MinimalC(benchmark::State& state) { Run(state, MINIMAL_SOLVER_PATH); }

BENCHMARK(BM_Quadratic)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MinimalC)->Unit(benchmark::kMicrosecond);

}  // namespace
