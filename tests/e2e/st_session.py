"""A program run in st on the shared X server, typed with xdotool through the X keyboard,
its screen read as the primary selection (x_selection.py)."""
from x_selection import SelectionScreen
from x_terminal import XTerminalSession


class StSession(SelectionScreen, XTerminalSession):
    NAME = "st"
    CAN = {"resize", "paste", "luit"}
    CANNOT = {
        "cursor": "st's selection holds the rows, not the cursor",
        "raw": "keys reach st through the X keyboard and its selection only",
        "key-ups": "st passes on no key-up and does not answer the keyboard protocol's query",
        "answers": "the driver asks st nothing after the program; the terminal's modes are compared by every row",
    }
    # st's border, built in.
    BORDER = 2

    def __init__(self, command, width=80, height=24, env=None):
        shell = self._begin(command, env)
        self.size = (width, height)
        self._open(["stterm", "-g", "%dx%d" % (width, height), "-e", "sh", "-c", shell])
