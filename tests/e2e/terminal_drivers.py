"""The terminals that the scenario table runs in, each a driver class with one interface:

    NAME, TIMEOUT                    the driver's name and its usual wait in seconds
    CAN                              the capabilities below that it has
    CANNOT                           for every other capability, why it lacks it
    Driver(command, width, height, env)
                                     the terminal started at that size in characters,
                                     running the command through a RunRecord's wrapper
    type(text)                       characters typed on the keyboard, any Unicode
    keys(*names)                     keys by tmux's names: Enter, Escape, BSpace, Left, Right,
                                     Home, End, C-c, C-y, KPEnter
    screen()                         the rows shown now, trailing blanks removed
    shown(text)                      text as screen() gives it
    exit_code(), modes(), wait_for*, close()
                                     as run_record.RecordedSession has them

and, by capability, the methods below."""
import importlib

CAPABILITIES = {
    "cursor": "cursor() reads where the cursor stands",
    "resize": "resize(width, height) changes the window's size in characters",
    "paste": "paste(text) sends text as the terminal sends pasted text",
    "raw": "raw(data) puts bytes into the terminal's input as they stand",
    "key-ups": "alt_keypad(digits) and num_lock(on): whole key events, key-ups included",
    "answers": "answers() gives what the terminal answered after the program, ANSWERS_AFTER what it must",
    "luit": "the terminal runs the program through luit for a locale of another character set",
}

# name: (module, class)
DRIVERS = {
    "tmux": ("tmux_session", "TmuxSession"),
    "screen": ("screen_session", "ScreenSession"),
    "xterm": ("xterm_session", "XtermSession"),
    "kitty": ("kitty_session", "KittySession"),
    "foot": ("foot_session", "FootSession"),
    "urxvt": ("urxvt_session", "UrxvtSession"),
    "st": ("st_session", "StSession"),
    "alacritty": ("alacritty_session", "AlacrittySession"),
    "libvterm": ("vterm_session", "VtermSession"),
    "mlterm": ("mlterm_session", "MltermSession"),
    "vte": ("vte_session", "VteSession"),
}


def driver(name):
    module, cls = DRIVERS[name]
    return getattr(importlib.import_module(module), cls)
