"""Run in the terminal after the program has ended: asks the terminal for its keyboard
protocol flags (CSI ? u), its cursor key mode (DECRQM 1) and its device attributes, and
writes every byte that came back, up to the device attributes answer, to the file named
by the first argument. Key releases that the program let through would stand before the
answers."""
import os
import select
import shlex
import sys
import termios
import time
import tty

QUESTIONS = b"\x1b[?u\x1b[?1$p\x1b[c"
# The shell's words that run this script; the file to write follows them.
ASKING = "%s %s" % (shlex.quote(sys.executable), shlex.quote(os.path.abspath(__file__)))


def main(out):
    fd = os.open("/dev/tty", os.O_RDWR)
    saved = termios.tcgetattr(fd)
    tty.setraw(fd)
    try:
        os.write(fd, QUESTIONS)
        answers = b""
        deadline = time.monotonic() + 10
        while not (b"\x1b[?6" in answers and answers.endswith(b"c")) and time.monotonic() < deadline:
            ready, _, _ = select.select([fd], [], [], 0.1)
            if ready:
                answers += os.read(fd, 256)
    finally:
        termios.tcsetattr(fd, termios.TCSADRAIN, saved)
    with open(out + ".tmp", "wb") as f:
        f.write(answers)
    os.rename(out + ".tmp", out)


if __name__ == "__main__":
    main(sys.argv[1])
