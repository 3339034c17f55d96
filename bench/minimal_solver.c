/* The floor for a whole run: a minimal C program that reads three numbers and writes the
   same bytes as the solver does for two real roots with redirected input and output. Like the
   program's channels it reads its input 256 bytes at a time and scans it byte by byte, so
   that a long run of blanks before the numbers costs it what it costs the program.

   Built with PROGRAM_START_CALLS, it also makes the system calls that the program makes at
   start and this program has no need of: handlers for the four fault signals on a stack of
   their own, SIGPIPE and SIGXFSZ held back, and the kind of the standard input asked. */
#include <math.h>
#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>

#if defined(PROGRAM_START_CALLS)
#include <signal.h>
#include <sys/stat.h>

static char fault_stack[65536];

static void on_fault(int signal, siginfo_t* info, void* context) {
  (void)info;
  (void)context;
  _exit(128 + signal);
}

__attribute__((constructor)) static void make_program_start_calls(void) {
  const stack_t stack = {.ss_sp = fault_stack, .ss_size = sizeof fault_stack};
  sigaltstack(&stack, NULL);
  struct sigaction action = {.sa_sigaction = on_fault, .sa_flags = SA_SIGINFO | SA_ONSTACK};
  const int faults[] = {SIGFPE, SIGSEGV, SIGBUS, SIGILL};
  for (unsigned i = 0; i < sizeof faults / sizeof faults[0]; ++i)
    sigaddset(&action.sa_mask, faults[i]);
  for (unsigned i = 0; i < sizeof faults / sizeof faults[0]; ++i)
    sigaction(faults[i], &action, NULL);
  sigset_t held;
  sigemptyset(&held);
  sigaddset(&held, SIGPIPE);
  sigaddset(&held, SIGXFSZ);
  sigprocmask(SIG_BLOCK, &held, NULL);
  struct stat input;
  fstat(0, &input);
}
#endif

static unsigned char buffer[256];
static ssize_t position, end;

/* The byte at the read position, or -1 at the end of input. */
static int current(void) {
  if (position == end) {
    end = read(0, buffer, sizeof buffer);
    position = 0;
    if (end <= 0) {
      end = 0;
      return -1;
    }
  }
  return buffer[position];
}

/* The next number after blanks (bytes 0 to 32); 0 when there is none. */
static int read_number(double* value) {
  char token[256];
  int length = 0;
  int c;
  while ((c = current()) >= 0 && c <= 32) ++position;
  while ((c = current()) > 32 && length < 255) {
    token[length++] = (char)c;
    ++position;
  }
  token[length] = 0;
  char* rest;
  *value = strtod(token, &rest);
  return length > 0 && *rest == 0;
}

static void skip_line(void) {
  for (int c; (c = current()) >= 0;) {
    ++position;
    if (c == '\n') return;
  }
}

int main(void) {
  double a, b, c;
  fputs("\xd0\x92\xd0\xb2\xd0\xb5\xd0\xb4\xd0\xb8\xd1\x82\xd0\xb5 "
        "\xd0\xba\xd0\xbe\xd1\x8d\xd1\x84\xd1\x84"
        "\xd0\xb8\xd1\x86\xd0\xb8\xd0\xb5\xd0\xbd\xd1\x82\xd1\x8b \xd0\x90,B \xd0\xb8 \xd0\xa1\r\n",
        stdout);
  if (!read_number(&a) || !read_number(&b) || !read_number(&c)) return 106;
  double d = b * b - a * 4 * c;
  fputs("\xd0\x9a\xd0\xbe\xd1\x80\xd0\xbd\xd0\xb8 "
        "\xd1\x83\xd1\x80\xd0\xb0\xd0\xb2\xd0\xbd\xd0\xb5\xd0\xbd"
        "\xd0\xb8\xd1\x8f:\r\n",
        stdout);
  printf("x1=%.4f\r\nx2=%.4f\r\n", (-b + sqrt(d)) / (a * 2), (-b - sqrt(d)) / (a * 2));
  skip_line();
  fputs("\xd0\x9d\xd0\xb0\xd0\xb6\xd0\xbc\xd0\xb8\xd1\x82\xd0\xb5 ENTER\r\n", stdout);
  skip_line();
  return 0;
}
