// Subprocess plumbing for the start-up and error tests: pipes, a pseudo-terminal, addr2line.
#include "tests/runtime/probe_runner.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstdlib>

namespace {

const char* const ProbePath = RUNTIME_PROBE_PATH;
// The emulator that runs the probe in a cross build; empty in a native one.
const char* const ProbeEmulator = RUNTIME_PROBE_EMULATOR;
const char* const Addr2Line = ADDR2LINE_PATH;

// Runs in the child: fixed limits, so that a stack overflow takes the same depth everywhere,
// a fault leaves no core file, and a probe that hangs is ended by its alarm.
[[noreturn]] void ExecProbe(const std::string& scenario) {
  const rlimit stack{8 << 20, 8 << 20}, noCore{0, 0};
  setrlimit(RLIMIT_STACK, &stack);
  setrlimit(RLIMIT_CORE, &noCore);
  alarm(60);
  if (*ProbeEmulator != '\0') {
    execl(ProbeEmulator, ProbeEmulator, ProbePath, scenario.c_str(), static_cast<char*>(nullptr));
  } else {
    execl(ProbePath, ProbePath, scenario.c_str(), static_cast<char*>(nullptr));
  }
  _exit(127);
}

void RedirectToNull(int fd, int flags) {
  const int null = open("/dev/null", flags);
  dup2(null, fd);
  close(null);
}

// Reads every descriptor until it ends (end of file, or EIO once a terminal's last user left).
void DrainAll(std::vector<std::pair<int, std::string*>> sources) {
  while (!sources.empty()) {
    std::vector<pollfd> fds;
    fds.reserve(sources.size());
    for (const auto& source : sources) fds.push_back({source.first, POLLIN, 0});
    if (poll(fds.data(), fds.size(), -1) < 0) {
      if (errno == EINTR) continue;
      return;
    }
    for (std::size_t i = fds.size(); i-- > 0;) {
      if (fds[i].revents == 0) continue;
      std::array<char, 4096> chunk{};
      const ssize_t n = read(fds[i].fd, chunk.data(), chunk.size());
      if (n > 0) {
        sources[i].second->append(chunk.data(), static_cast<std::size_t>(n));
      } else if (n == 0 || errno != EINTR) {
        close(fds[i].fd);
        sources.erase(sources.begin() + static_cast<std::ptrdiff_t>(i));
      }
    }
  }
}

}  // namespace

ProbeRun RunProbe(const std::string& scenario) {
  int out[2], err[2];
  if (pipe(out) != 0 || pipe(err) != 0) std::abort();
  const pid_t child = fork();
  if (child == 0) {
    RedirectToNull(0, O_RDONLY);
    dup2(out[1], 1);
    dup2(err[1], 2);
    close(out[0]), close(out[1]), close(err[0]), close(err[1]);
    ExecProbe(scenario);
  }
  close(out[1]);
  close(err[1]);
  ProbeRun run;
  DrainAll({{out[0], &run.Out}, {err[0], &run.Err}});
  waitpid(child, &run.Status, 0);
  return run;
}

ProbeRun RunProbeOnTerminal(const std::string& scenario) {
  termios raw{};
  cfmakeraw(&raw);
  winsize size{24, 80, 0, 0};
  int master = -1;
  const pid_t child = forkpty(&master, nullptr, &raw, &size);
  if (child < 0) std::abort();
  if (child == 0) {
    RedirectToNull(2, O_WRONLY);
    ExecProbe(scenario);
  }
  ProbeRun run;
  DrainAll({{master, &run.Out}});
  waitpid(child, &run.Status, 0);
  return run;
}

int ExitCodeOf(const ProbeRun& run) { return WIFEXITED(run.Status) ? WEXITSTATUS(run.Status) : -1; }

int SignalOf(const ProbeRun& run) { return WIFSIGNALED(run.Status) ? WTERMSIG(run.Status) : 0; }

bool IsHexDigits(const std::string& text, std::size_t count) {
  return text.size() == count && text.find_first_not_of("0123456789ABCDEF") == std::string::npos;
}

ParsedReport ParseReport(const std::string& output) {
  ParsedReport report;
  const std::string headerStart = "Runtime error ";
  const std::size_t start = output.find(headerStart);
  if (start == std::string::npos) return report;
  report.Found = true;
  std::size_t pos = start;
  bool headerSeen = false;
  for (;;) {
    const std::size_t end = output.find("\r\n", pos);
    if (end == std::string::npos) return report;
    const std::string line = output.substr(pos, end - pos);
    pos = end + 2;
    if (!headerSeen) {
      const std::size_t at = line.find(" at $");
      const std::string number = line.substr(headerStart.size(), at - headerStart.size());
      if (at == std::string::npos || number.empty() ||
          number.find_first_not_of("0123456789") != std::string::npos || number[0] == '0' ||
          !IsHexDigits(line.substr(at + 5), 8)) {
        return report;
      }
      report.Number = static_cast<unsigned>(std::stoul(number));
      report.Address = line.substr(at + 5);
      headerSeen = true;
    } else if (line.empty()) {
      report.WellFormed = true;
      return report;
    } else if (line.rfind("  $", 0) == 0 && IsHexDigits(line.substr(3), 8)) {
      report.Trace.push_back(line.substr(3));
    } else {
      return report;
    }
  }
}

std::string CallPlace(const std::string& returnAddress) {
  char text[9];
  std::snprintf(text, sizeof text, "%08lX", std::stoul(returnAddress, nullptr, 16) - 1);
  return text;
}

bool HaveAddr2Line() { return *Addr2Line != '\0' && access(Addr2Line, X_OK) == 0; }

std::string FunctionAt(const std::string& address) {
  // With inlined code at the address, -i lists the inlined functions first, each followed by
  // its source line; the last function of the list is the one whose code holds the address.
  const std::string command =
      std::string("'") + Addr2Line + "' -f -i -C -e '" + ProbePath + "' 0x" + address;
  // NOLINTNEXTLINE(cert-env33-c): addr2line through the shell, on paths quoted here
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return {};
  std::array<char, 512> line{};
  std::string function;
  for (bool isFunction = true; std::fgets(line.data(), line.size(), pipe) != nullptr;
       isFunction = !isFunction) {
    if (isFunction) function = line.data();
  }
  pclose(pipe);
  while (!function.empty() && (function.back() == '\n' || function.back() == '\r'))
    function.pop_back();
  return function == "??" ? std::string() : function;
}
