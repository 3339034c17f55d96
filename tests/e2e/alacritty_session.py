"""A program run in alacritty on the shared X server, drawing with software OpenGL, typed
with xdotool through the X keyboard, its screen read as the primary selection
(x_selection.py)."""
from x_selection import SelectionScreen
from x_terminal import XTerminalSession


class AlacrittySession(SelectionScreen, XTerminalSession):
    NAME = "alacritty"
    CAN = {"resize", "paste", "luit"}
    CANNOT = {
        "cursor": "alacritty's selection holds the rows, not the cursor",
        "raw": "keys reach alacritty through the X keyboard and its selection only",
        "key-ups": "alacritty 0.11 passes on no key-up and does not answer the keyboard protocol's query",
        "answers": ("the driver asks alacritty nothing after the program; the terminal's modes are compared by "
                    "every row"),
    }
    # No padding around the cells (the configuration's default).
    BORDER = 0

    def __init__(self, command, width=80, height=24, env=None):
        shell = self._begin(command, env)
        self.size = (width, height)
        self.env["LIBGL_ALWAYS_SOFTWARE"] = "1"
        # No socket for its remote messages, which it would leave in /tmp; no double or
        # triple clicks, which would make a read's drag, soon after the one before, select
        # a word or a line.
        self._open(["alacritty", "--config-file", "/dev/null", "-o", "ipc_socket=false",
                    "-o", "mouse.double_click.threshold=0", "-o", "mouse.triple_click.threshold=0",
                    "-o", "window.dimensions.columns=%d" % width,
                    "-o", "window.dimensions.lines=%d" % height, "-e", "sh", "-c", shell])
