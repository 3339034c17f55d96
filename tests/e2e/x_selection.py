"""The screen of a terminal that offers no other way out read as its primary selection.
xclip first holds a marker as the selection, and ends when it loses it; then the first
mouse button drags over the whole window, from its top left corner to its bottom right,
and the terminal, taking the selection, holds every row's text; xclip reads it back. A
mouse drag reaches the program only if it asked for the mouse, which it never does. A
pasted text is offered the same way, as the selection that Shift+Insert pastes."""
import subprocess

from run_record import stop, wait_until

# Seconds within which a terminal takes the selection after the drag, even on a busy machine.
TAKEN = 3


class SelectionScreen:
    """For an XTerminalSession with BORDER, the pixels around the cells, and self.size, its
    (columns, rows)."""

    def _opened(self):
        """The size of a cell in pixels, from the window's size in pixels and in cells."""
        geometry = self._xdotool("getwindowgeometry", self.window).split("Geometry: ")[1].split()[0]
        pixels = [int(n) for n in geometry.split("x")]
        self.cell = [(p - 2 * self.BORDER) // n for p, n in zip(pixels, self.size)]
        self.owners = []

    def _own_selection(self, text):
        """xclip holding text as the primary selection until another client takes it."""
        owner = subprocess.Popen(["xclip", "-quiet", "-i", "-selection", "primary"], env=self.env,
                                 stdin=subprocess.PIPE, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.owners.append(owner)
        owner.stdin.write(text.encode())
        owner.stdin.close()
        wait_until(self._selection, lambda held: held == text, self.TIMEOUT,
                   lambda held: "xclip to hold %r as the selection, not %r" % (text, held),
                   lambda: "(xclip %s)" % ("runs" if owner.poll() is None else "has ended"))
        return owner

    def _selection(self):
        return subprocess.run(["xclip", "-o", "-selection", "primary"], env=self.env, stdout=subprocess.PIPE,
                              stderr=subprocess.DEVNULL, timeout=30).stdout.decode("utf-8", "replace")

    def _pixels(self, width, height):
        return [self.BORDER * 2 + n * cell for n, cell in zip((width, height), self.cell)]

    def screen(self):
        """The rows the terminal shows, trailing blanks removed; a row that the text ran on
        from is one line of the selection, cut here at the width."""
        width, height = self.size
        rows = []
        for line in wait_until(self._selected, bool, self.TIMEOUT, "the terminal to take the selection",
                               lambda: "(not read)").split("\n"):
            rows += [line[i:i + width] for i in range(0, len(line), width)] or [""]
        rows += [""] * (height - len(rows))
        return [r.rstrip() for r in rows[:height]]

    def _selected(self):
        """The window dragged over; the text that the terminal then holds as the selection,
        or "" when it did not take it within a while, or took it empty: then the drag is
        made again. alacritty under load at times takes no selection from a drag, and st
        takes an empty one when output to the rows selected has cleared it during the
        drag."""
        self.owners = [owner for owner in self.owners if owner.poll() is None]
        marker = self._own_selection("(the screen not read yet)")
        right, bottom = self._pixels(*self.size)
        self._xdotool("mousemove", "--window", self.window, "1", "1", "mousedown", "1",
                      "mousemove", "--window", self.window, str(right - 2), str(bottom - 2), "mouseup", "1")
        try:
            marker.wait(timeout=TAKEN)
        except subprocess.TimeoutExpired:
            return ""
        return self._selection()

    def resize(self, width, height):
        """Asks for a size in characters, as a window manager would."""
        self._xdotool("windowsize", "--sync", self.window, *map(str, self._pixels(width, height)))
        self.size = (width, height)

    def paste(self, text):
        """Text offered as the primary selection and pasted with Shift+Insert."""
        self._own_selection(text)
        self._xdotool("key", "shift+Insert")

    def close(self):
        for owner in getattr(self, "owners", []):
            stop(owner)
        super().close()
