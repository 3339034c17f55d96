"""A program run in st on the shared X server, typed with xdotool through the X keyboard,
its screen read as the primary selection (x_selection.py)."""
from x_selection import SelectionScreen
from x_terminal import XTerminalSession


class StSession(SelectionScreen, XTerminalSession):
    NAME = "st"
    CAN = {"resize", "paste"}
    CANNOT = {
        "cursor": "st shows where its cursor stands only as pixels; nothing reads it out.",
        "raw": "st takes input only from the X keyboard and the selection.",
        "key-ups": "st has no keyboard protocol that reports key releases.",
    }
    # st's border, built in.
    BORDER = 2

    def __init__(self, command, width=80, height=24, env=None):
        shell = self._begin(command, env)
        self.size = (width, height)
        self._open(["stterm", "-g", "%dx%d" % (width, height), "-e", "sh", "-c", shell])
        self._measure()
