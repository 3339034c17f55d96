"""Locales made for the tests with localedef in a private folder, used through LOCPATH, so
that nothing on the machine changes: ru_RU.KOI8-R, ru_RU.CP1251, ru_RU.ISO-8859-5 and
en_US.ISO-8859-1. The Python codec of each set reads and writes the bytes."""
import atexit
import os
import shutil
import subprocess
import tempfile

LOCALES = {
    "ru_RU.KOI8-R": ("ru_RU", "KOI8-R", "koi8_r"),
    "ru_RU.CP1251": ("ru_RU", "CP1251", "cp1251"),
    "ru_RU.ISO-8859-5": ("ru_RU", "ISO-8859-5", "iso8859_5"),
    "en_US.ISO-8859-1": ("en_US", "ISO-8859-1", "latin_1"),
}

_folder = None


def locale_folder():
    """The folder with every test locale, made on the first call and removed at exit."""
    global _folder
    if _folder is None:
        _folder = tempfile.mkdtemp(prefix="locales-")
        atexit.register(shutil.rmtree, _folder, True)
        for name, (source, charmap, _) in LOCALES.items():
            subprocess.run(["localedef", "-i", source, "-f", charmap, os.path.join(_folder, name)],
                           check=True, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, timeout=120)
    return _folder


def locale_env(name):
    """The environment that selects the locale: LOCPATH and LANG, with LC_ALL and LC_CTYPE
    out of the way."""
    return {"LOCPATH": locale_folder(), "LANG": name, "LC_ALL": name, "LC_CTYPE": name}


def codec(name):
    return LOCALES[name][2]
