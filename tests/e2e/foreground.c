// Runs a command as a job of its own in the terminal's foreground, as a shell with job
// control does, and exits as it did (128 plus the signal that ended it): so a stop by
// SIGTSTP takes effect (the process group of a shell without job control, whose parent
// is outside the session, is orphaned, and there the kernel drops a stop signal's default
// action), and the command's stops are not taken for its end.
//
//   foreground COMMAND [ARGUMENTS]
#include <errno.h>
#include <signal.h>
#include <stdio.h>
#include <sys/wait.h>
#include <unistd.h>

int main(int argc, char** argv) {
  if (argc < 2) {
    fputs("usage: foreground COMMAND [ARGUMENTS]\n", stderr);
    return 2;
  }
  // A job that is not yet in the foreground may still hand it the terminal.
  signal(SIGTTOU, SIG_IGN);
  const pid_t pid = fork();
  if (pid < 0) return 127;
  if (pid == 0) {
    setpgid(0, 0);
    tcsetpgrp(0, getpid());
    signal(SIGTTOU, SIG_DFL);
    execvp(argv[1], argv + 1);
    perror(argv[1]);
    _exit(127);
  }
  // Both sides make the job's group, whichever comes first; once the command runs, it has.
  if (setpgid(pid, pid) != 0 && errno != EACCES) return 127;
  tcsetpgrp(0, pid);
  int status = 0;
  while (waitpid(pid, &status, 0) < 0)
    if (errno != EINTR) return 127;
  tcsetpgrp(0, getpgrp());
  return WIFSIGNALED(status) ? 128 + WTERMSIG(status) : WEXITSTATUS(status);
}
