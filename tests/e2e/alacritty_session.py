"""A program run in alacritty on the shared X server, drawing with software OpenGL, typed
with xdotool through the X keyboard, its screen read as the primary selection
(x_selection.py)."""
from x_selection import SelectionScreen
from x_terminal import XTerminalSession


class AlacrittySession(SelectionScreen, XTerminalSession):
    NAME = "alacritty"
    CAN = {"resize", "paste"}
    CANNOT = {
        "cursor": "alacritty shows where its cursor stands only as pixels; nothing reads it out.",
        "raw": "alacritty takes input only from the X keyboard and the selection.",
        "key-ups": "alacritty 0.11 has no keyboard protocol that reports key releases.",
    }
    # No padding around the cells (the configuration's default).
    BORDER = 0

    def __init__(self, command, width=80, height=24, env=None):
        shell = self._begin(command, env)
        self.size = (width, height)
        self.env["LIBGL_ALWAYS_SOFTWARE"] = "1"
        self._open(["alacritty", "--config-file", "/dev/null", "-o", "window.dimensions.columns=%d" % width,
                    "-o", "window.dimensions.lines=%d" % height, "-e", "sh", "-c", shell])
        self._measure()
