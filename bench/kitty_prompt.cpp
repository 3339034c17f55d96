// Time from start to the prompt on kitty, with the keyboard protocol and without it. The
// program runs on a pseudo-terminal of its own; this benchmark passes every byte between
// that and a real kitty's terminal (on its own Xvfb server), and times from the fork to
// the prompt's text in the program's output. Without the protocol, the query of the
// protocol's flags is taken out of the program's output, so kitty answers only the device
// attributes, as a terminal without the protocol does. Each run is then ended with
// SIGTERM, once the protocol is on where it should be, its way out (the pop and the wait
// for the answer) passed on as well. The figure is the counter to_prompt_ms, the mean
// time to the prompt.
//
// kitty's terminal reaches this process from inside kitty: kitty runs this program with
// --hand-over SOCKET, which sends its standard input over a Unix socket and sleeps.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace {
const std::string Prompt = "\xd0\x92\xd0\xb2\xd0\xb5\xd0\xb4\xd0\xb8\xd1\x82\xd0\xb5";  // Введите
const std::string FlagsQuery = "\x1b[?u", Push = "\x1b[>";
constexpr int WaitMs = 10000;

std::int64_t NowNs() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<std::int64_t>(t.tv_sec) * 1000000000 + t.tv_nsec;
}

[[noreturn]] void Fail(const char* what) {
  std::perror(what);
  std::exit(1);
}

// One byte with room for one descriptor, as sent and received over the socket.
struct DescriptorMessage {
  char byte = 0;
  iovec io{&byte, 1};
  alignas(cmsghdr) char control[CMSG_SPACE(sizeof(int))] = {};
  msghdr message{};
  DescriptorMessage() {
    message.msg_iov = &io;
    message.msg_iovlen = 1;
    message.msg_control = control;
    message.msg_controllen = sizeof control;
  }
  DescriptorMessage(const DescriptorMessage&) = delete;
  DescriptorMessage& operator=(const DescriptorMessage&) = delete;
};

// The terminal inside kitty, sent over the socket.
int HandOver(const char* path) {
  const int s = socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::strncpy(address.sun_path, path, sizeof address.sun_path - 1);
  if (connect(s, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) Fail("connect");
  DescriptorMessage m;
  cmsghdr* c = CMSG_FIRSTHDR(&m.message);
  c->cmsg_level = SOL_SOCKET;
  c->cmsg_type = SCM_RIGHTS;
  c->cmsg_len = CMSG_LEN(sizeof(int));
  const int terminal = 0;
  std::memcpy(CMSG_DATA(c), &terminal, sizeof terminal);
  if (sendmsg(s, &m.message, 0) != 1) Fail("sendmsg");
  for (;;) pause();
}

int ReceiveTerminal(int listener) {
  pollfd p{listener, POLLIN, 0};
  if (poll(&p, 1, 60000) != 1) Fail("kitty did not hand over its terminal");
  const int s = accept(listener, nullptr, nullptr);
  DescriptorMessage m;
  if (recvmsg(s, &m.message, 0) != 1) Fail("recvmsg");
  int fd = -1;
  std::memcpy(&fd, CMSG_DATA(CMSG_FIRSTHDR(&m.message)), sizeof fd);
  close(s);
  return fd;
}

// Xvfb on a free display and kitty on it, for the whole benchmark run.
class Kitty {
 public:
  explicit Kitty(const char* self) {
    char folder[] = "/tmp/quadratic-kitty-bench-XXXXXX";
    if (!mkdtemp(folder)) Fail("mkdtemp");
    folder_ = folder;
    const std::string socketPath = folder_ + "/terminal";
    const int listener = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, socketPath.c_str(), sizeof address.sun_path - 1);
    if (bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        listen(listener, 1) != 0) {
      Fail("socket");
    }
    int display[2];
    if (pipe(display) != 0) Fail("pipe");
    xvfb_ = fork();
    if (xvfb_ == 0) {
      const std::string fd = std::to_string(display[1]);
      const int null = open("/dev/null", O_WRONLY);
      dup2(null, 1);
      dup2(null, 2);
      execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x800x24", "-nolisten",
             "tcp", static_cast<char*>(nullptr));
      _exit(127);
    }
    close(display[1]);
    char number[16] = {};
    for (std::size_t n = 0;
         n + 1 < sizeof number && read(display[0], number + n, 1) == 1 && number[n] != '\n';)
      ++n;
    close(display[0]);
    const std::string name = std::string(":") + std::string(number, std::strcspn(number, "\n"));
    kitty_ = fork();
    if (kitty_ == 0) {
      setenv("DISPLAY", name.c_str(), 1);
      const int null = open("/dev/null", O_WRONLY);
      dup2(null, 1);
      dup2(null, 2);
      execlp("kitty", "kitty", "--config", "NONE", "-o", "linux_display_server=x11", self,
             "--hand-over", socketPath.c_str(), static_cast<char*>(nullptr));
      _exit(127);
    }
    terminal_ = ReceiveTerminal(listener);
    close(listener);
    termios raw{};
    tcgetattr(terminal_, &raw);
    cfmakeraw(&raw);
    tcsetattr(terminal_, TCSANOW, &raw);
  }

  ~Kitty() {
    for (pid_t pid : {kitty_, xvfb_}) {
      if (pid > 0) {
        kill(pid, SIGTERM);
        waitpid(pid, nullptr, 0);
      }
    }
    unlink((folder_ + "/terminal").c_str());
    rmdir(folder_.c_str());
  }

  int Terminal() const { return terminal_; }

 private:
  std::string folder_;
  pid_t xvfb_ = -1, kitty_ = -1;
  int terminal_ = -1;
};

Kitty* TheKitty = nullptr;

// One run: the nanoseconds from the fork to the prompt.
std::int64_t RunToPrompt(bool protocol) {
  const int kitty = TheKitty->Terminal();
  const int master = posix_openpt(O_RDWR | O_NOCTTY);
  if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0) Fail("posix_openpt");
  winsize size{};
  ioctl(kitty, TIOCGWINSZ, &size);
  ioctl(master, TIOCSWINSZ, &size);
  const std::string slave = ptsname(master);
  const std::int64_t start = NowNs();
  const pid_t child = fork();
  if (child == 0) {
    setsid();
    const int fd = open(slave.c_str(), O_RDWR);
    dup2(fd, 0);
    dup2(fd, 1);
    dup2(fd, 2);
    execl(QUADRATIC_PATH, QUADRATIC_PATH, static_cast<char*>(nullptr));
    _exit(127);
  }
  std::string output;
  std::int64_t prompt = 0;
  bool ended = false, stopped = false;
  const std::int64_t deadline = NowNs() + std::int64_t{WaitMs} * 1000000;
  while (!ended && NowNs() < deadline) {
    pollfd p[2] = {{master, POLLIN, 0}, {kitty, POLLIN, 0}};
    if (poll(p, 2, 100) <= 0) continue;
    char buf[4096];
    if (p[0].revents) {
      const ssize_t n = read(master, buf, sizeof buf);
      if (n <= 0) {
        ended = true;
        continue;
      }
      std::string chunk(buf, static_cast<std::size_t>(n));
      if (!protocol) {
        for (std::size_t at; (at = chunk.find(FlagsQuery)) != std::string::npos;)
          chunk.erase(at, FlagsQuery.size());
      }
      [[maybe_unused]] const ssize_t w = write(kitty, chunk.data(), chunk.size());
      output += chunk;
      if (!prompt && output.find(Prompt) != std::string::npos) prompt = NowNs();
    }
    if (p[1].revents & POLLIN) {
      const ssize_t n = read(kitty, buf, sizeof buf);
      if (n > 0) [[maybe_unused]]
        const ssize_t w = write(master, buf, static_cast<std::size_t>(n));
    }
    if (prompt && !stopped && (!protocol || output.find(Push) != std::string::npos)) {
      kill(child, SIGTERM);
      stopped = true;
    }
  }
  if (!ended) kill(child, SIGKILL);
  waitpid(child, nullptr, 0);
  close(master);
  // The protocol on exactly when it was offered.
  if ((output.find(Push) != std::string::npos) != protocol) return -1;
  return prompt ? prompt - start : -1;
}

void Measure(benchmark::State& state, bool protocol) {
  double totalMs = 0;
  for (auto _ : state) {
    const std::int64_t ns = RunToPrompt(protocol);
    if (ns < 0) {
      state.SkipWithError("no prompt within the wait, or the protocol not as offered");
      break;
    }
    totalMs += static_cast<double>(ns) * 1e-6;
  }
  state.counters["to_prompt_ms"] = benchmark::Counter(totalMs, benchmark::Counter::kAvgIterations);
}

void BM_PromptWithProtocol(benchmark::State& state) { Measure(state, true); }
void BM_PromptWithoutProtocol(benchmark::State& state) { Measure(state, false); }
BENCHMARK(BM_PromptWithProtocol)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PromptWithoutProtocol)->Unit(benchmark::kMillisecond);
}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::string_view(argv[1]) == "--hand-over") HandOver(argv[2]);
  // A run takes little CPU time here but tens of milliseconds: a short minimum time keeps
  // the number of runs reasonable. Later arguments may still set another.
  std::vector<char*> args(argv, argv + argc);
  char minTime[] = "--benchmark_min_time=0.02";
  args.insert(args.begin() + 1, minTime);
  int count = static_cast<int>(args.size());
  benchmark::Initialize(&count, args.data());
  Kitty kitty(argv[0]);
  TheKitty = &kitty;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  TheKitty = nullptr;
  return 0;
}
