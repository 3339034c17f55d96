#!/usr/bin/env python3
"""Finds two different definitions that share one linkage name in one program.

The linker keeps one definition of a name and drops the others without a word when all but
one are weak (inline functions, templates, inline variables): two different inline
functions, or an inline function and an ordinary one, with one mangled name, then make
calls land in the wrong one. Where a compiler emits such definitions out of line (a Debug
build does for every inline function), the objects show them:

- a name defined strongly in one object and weakly in another is a clash;
- a name defined weakly in several objects with different contents is a clash. The
  contents are the definition's bytes and the names its relocations refer to (the object's
  own strings and constants only by their section, since each object labels and places
  them its own way), so one
  definition compiled in many objects with the same options reads the same in each.

Usage: check_linkage_names.py BUILD_DIR      every link of a Ninja build folder (Debug)
       check_linkage_names.py --objects FILE... one link's objects and archives

Prints each clash with its definitions and exits with 1 when there is one.
"""

import argparse
import collections
import hashlib
import os
import re
import shlex
import struct
import subprocess
import sys

INPUT_SUFFIXES = (".o", ".obj", ".a")

# ELF64, little-endian: the section header, symbol and relocation records.
SECTION = struct.Struct("<IIQQQQIIQQ")
SYMBOL = struct.Struct("<IBBHQQ")
RELA = struct.Struct("<QQq")
SHT_SYMTAB, SHT_RELA, SHT_NOBITS = 2, 4, 8
STB_LOCAL, STB_GLOBAL, STB_WEAK, STB_GNU_UNIQUE = 0, 1, 2, 10
SHN_UNDEF, SHN_LORESERVE = 0, 0xFF00


def links_of_build(build_dir):
    """Each link command of the build: its output and the project's own inputs."""
    commands = subprocess.run(["ninja", "-C", build_dir, "-t", "commands"], check=True,
                              capture_output=True, text=True).stdout
    links = {}
    for line in commands.splitlines():
        words = shlex.split(line)
        if "-o" not in words or "-c" in words or not any(w.endswith(".o") for w in words):
            continue
        output = words[words.index("-o") + 1]
        inputs = [w for w in words if w.endswith(INPUT_SUFFIXES) and not os.path.isabs(w)]
        links[output] = [os.path.join(build_dir, w) for w in inputs]
    return links


# Names of the standard library, the compiler's support and the test frameworks: theirs, not
# the project's, and instantiated from headers outside it.
FOREIGN_NAMESPACES = ("St", "Sa", "Sb", "Ss", "Si", "So", "Sd", "9__gnu_cxx", "7testing", "10__cxxabiv1", "9benchmark")
MANGLED_PREFIX = re.compile(r"^_Z(?:T[VTIS]|GV|ZZ|Z)?N?[rVKRO]*")


def project_name(name):
    """Whether a mangled name belongs to the project rather than a library it uses."""
    match = MANGLED_PREFIX.match(name)
    return match is None or not name[match.end():].startswith(FOREIGN_NAMESPACES)


def members(path):
    """(name, bytes) of an object file, or of each object in an archive."""
    with open(path, "rb") as file:
        data = file.read()
    if not data.startswith(b"!<arch>\n"):
        yield path, data
        return
    names, at = b"", 8
    while at + 60 <= len(data):
        header = data[at:at + 60]
        name, size = header[:16].decode().strip(), int(header[48:58])
        body = data[at + 60:at + 60 + size]
        at += 60 + size + (size & 1)
        if name == "//":
            names = body
        elif name.startswith("/") and name[1:].isdigit():
            start = int(name[1:])
            long_name = names[start:names.index(b"/\n", start)].decode()
            yield f"{path}:{long_name}", body
        elif name not in ("/", "/SYM64/"):
            yield f"{path}:{name.rstrip('/')}", body


def global_definitions(data):
    """(name, strong, fingerprint) of each global definition of one ELF object."""
    shoff, shentsize, shnum, shstrndx = struct.unpack_from("<Q", data, 0x28)[0], *struct.unpack_from("<HHH", data, 0x3A)
    sections = [SECTION.unpack_from(data, shoff + i * shentsize) for i in range(shnum)]

    def contents(index):
        _, kind, _, _, offset, size, *_ = sections[index]
        return bytes(size) if kind == SHT_NOBITS else data[offset:offset + size]

    def name_in(table, offset):
        return data[table + offset:data.index(b"\0", table + offset)].decode()

    section_names = sections[shstrndx][4]
    section_name = [name_in(section_names, s[0]) for s in sections]
    symtab = next((i for i, s in enumerate(sections) if s[1] == SHT_SYMTAB), None)
    if symtab is None:
        return []
    _, _, _, _, offset, size, link, _, _, entsize = sections[symtab]
    symbols = []
    for at in range(offset, offset + size, entsize):
        name, info, _, shndx, value, length = SYMBOL.unpack_from(data, at)
        symbols.append((name_in(sections[link][4], name) if name else "", info >> 4, shndx, value, length))

    # What each relocation of a section refers to, by place within the section.
    targets = collections.defaultdict(list)
    for index, (_, kind, _, _, offset, size, link, info, _, entsize) in enumerate(sections):
        if kind != SHT_RELA or link != symtab:
            continue
        for at in range(offset, offset + size, entsize):
            place, rinfo, addend = RELA.unpack_from(data, at)
            name, binding, shndx, _, _ = symbols[rinfo >> 32]
            if binding == STB_LOCAL:
                # A place in the object's own data (a string, a constant): its label and
                # where it lies differ from object to object, so only the section counts.
                name = section_name[shndx] if 0 < shndx < len(sections) else name
                addend = 0
            targets[info].append((place, rinfo & 0xFFFFFFFF, name, addend))

    result = []
    for name, binding, shndx, value, length in symbols:
        if binding not in (STB_GLOBAL, STB_WEAK, STB_GNU_UNIQUE) or not project_name(name):
            continue
        if shndx == SHN_UNDEF or shndx >= SHN_LORESERVE:
            continue
        digest = hashlib.sha1(contents(shndx)[value:value + length])
        for place, kind, target, addend in sorted(targets[shndx]):
            if value <= place < value + length:
                digest.update(repr((place - value, kind, target, addend)).encode())
        result.append((name, binding == STB_GLOBAL, digest.hexdigest()[:12]))
    return result


def clashes(inputs):
    """(name, [(object, strong, fingerprint)]) of each name with different definitions."""
    found = collections.defaultdict(list)
    for path in inputs:
        for where, data in members(path):
            for name, strong, fingerprint in global_definitions(data):
                found[name].append((where, strong, fingerprint))
    result = []
    for name, defs in sorted(found.items()):
        strong = [d for d in defs if d[1]]
        weak_contents = {d[2] for d in defs if not d[1]}
        if (strong and weak_contents) or len(weak_contents) > 1:
            result.append((name, defs))
    return result


def demangled(name):
    return subprocess.run(["c++filt", name], check=True, capture_output=True,
                          text=True).stdout.strip()


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("build_dir", nargs="?")
    parser.add_argument("--objects", nargs="+", metavar="FILE")
    args = parser.parse_args()
    if bool(args.build_dir) == bool(args.objects):
        parser.error("give a build folder or --objects")
    links = {"the objects": args.objects} if args.objects else links_of_build(args.build_dir)

    found = 0
    for output, inputs in sorted(links.items()):
        for name, defs in clashes(inputs):
            found += 1
            print(f"{output}: {demangled(name)} ({name}) has different definitions:")
            for where, strong, fingerprint in defs:
                print(f"    {'strong' if strong else 'weak':6} in {where}  (contents {fingerprint})")
    print(f"{found} clash(es) in {len(links)} link(s)")
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main())
