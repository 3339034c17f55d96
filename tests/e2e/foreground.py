"""Runs a command as a job of its own in the terminal's foreground, as a shell with job
control does, and exits as it did (128 plus the signal that ended it): so a stop by
SIGTSTP takes effect (the process group of a shell without job control, whose parent is
outside the session, is orphaned, and the kernel drops a stop signal's default action
there), and the command's stops are not taken for its end.

    python3 foreground.py COMMAND [ARGUMENTS]"""
import os
import signal
import sys

signal.signal(signal.SIGTTOU, signal.SIG_IGN)
pid = os.fork()
if pid == 0:
    os.setpgid(0, 0)
    os.tcsetpgrp(0, os.getpid())
    signal.signal(signal.SIGTTOU, signal.SIG_DFL)
    os.execvp(sys.argv[1], sys.argv[1:])
# Both sides make the job's group, whichever comes first; once the command runs, it has.
try:
    os.setpgid(pid, pid)
except PermissionError:
    pass
os.tcsetpgrp(0, pid)
_, status = os.waitpid(pid, 0)
os.tcsetpgrp(0, os.getpgrp())
code = os.waitstatus_to_exitcode(status)
sys.exit(128 - code if code < 0 else code)
