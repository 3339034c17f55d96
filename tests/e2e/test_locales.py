"""Locales made for the tests with localedef in a private folder, used through LOCPATH, so
that nothing on the machine changes: ru_RU.KOI8-R, ru_RU.CP1251, ru_RU.ISO-8859-5 and
en_US.ISO-8859-1, and the sets of several bytes a character zh_CN.GB18030, zh_TW.BIG5,
ja_JP.SHIFT_JIS and ja_JP.EUC-JP. The Python codec of each set reads and writes the bytes."""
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
MULTIBYTE_LOCALES = {
    "zh_CN.GB18030": ("zh_CN", "GB18030", "gb18030"),
    "zh_TW.BIG5": ("zh_TW", "BIG5", "big5"),
    "ja_JP.SHIFT_JIS": ("ja_JP", "SHIFT_JIS", "shift_jis"),
    "ja_JP.EUC-JP": ("ja_JP", "EUC-JP", "euc_jp"),
}

_folder = None


def locale_folder():
    """The folder with every test locale, made on the first call and removed at exit."""
    global _folder
    if _folder is None:
        _folder = tempfile.mkdtemp(prefix="locales-")
        atexit.register(shutil.rmtree, _folder, True)
        for name, (source, charmap, _) in {**LOCALES, **MULTIBYTE_LOCALES}.items():
            # Forced: localedef warns that SHIFT_JIS is not ASCII (its 0x5C is the yen sign),
            # and ends with 1 for a warning; the locale is made all the same.
            made = subprocess.run(["localedef", "-c", "-i", source, "-f", charmap,
                                   os.path.join(_folder, name)],
                                  stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, timeout=120)
            if not os.path.isdir(os.path.join(_folder, name)):
                raise RuntimeError(f"localedef could not make {name}: {made.stderr.decode()}")
    return _folder


def locale_env(name):
    """The environment that selects the locale: LOCPATH and LANG, with LC_ALL and LC_CTYPE
    out of the way."""
    return {"LOCPATH": locale_folder(), "LANG": name, "LC_ALL": name, "LC_CTYPE": name}


def codec(name):
    return {**LOCALES, **MULTIBYTE_LOCALES}[name][2]
