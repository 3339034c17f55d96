"""How the tests start a built program: its path comes in an environment variable, and in a
cross build it runs under the emulator named in QUADRATIC_EMULATOR (empty in a native build)."""
import os
import shlex


def command(variable, default):
    """The program's command as a list of words."""
    return shlex.split(os.environ.get("QUADRATIC_EMULATOR", "")) + [os.environ.get(variable, default)]


def shell_command(variable, default):
    """The same command as a line for the shell."""
    return " ".join(shlex.quote(word) for word in command(variable, default))
