#!/usr/bin/env python3
"""Mutation pass: how many small faults in the sources the test suite catches.

The mutants are data, in tools/mutants/*.json: each file a JSON list of objects

    {"id": "short-unique-id", "file": "textio/str_real.cpp",
     "find": "exact source text", "replace": "mutated text",
     "occurrence": N,          optional: the N-th occurrence (1-based) of the find text;
                               without it the text must occur exactly once in the file
     "equivalent": "reason",   optional: why no test can tell the mutant apart
     "note": "..."}            optional

The tracked files of the working tree (as they are now, uncommitted changes included; with
--from-head those of the last commit) are copied into a scratch folder; one build with the tests is configured there, built, and its
suite must pass unmutated. Then each mutant in turn is applied to the copy, the build is
brought up to date, the unit tests run (the end-to-end and set-up tests only once those all
pass), and the file is put back. A line per mutant tells what happened, and the end gives the
counts and the score, killed / (killed + survived).

The exit status is 0 when every table entry is sound, 1 when any is in error (a find text not
found or not unique, a mutant that does not build, one marked equivalent that a test kills),
2 when the unmutated build or suite fails.
"""
import argparse
import fcntl
import glob
import json
import os
import re
import shutil
import signal
import subprocess
import sys
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
TABLES = os.path.join(ROOT, "tools", "mutants")
# The file that marks a folder as a copy of this script's, which it may empty and refill.
MARKER = ".mutate-copy"
FIELDS = {"id", "file", "find", "replace", "occurrence", "equivalent", "note"}
# A test program that fails to list its tests fails the build in gtest_discover_tests; that
# is a test run that failed (the program crashed or hung at its start), not a compile error.
DISCOVERY_FAILURE = re.compile(r"Error running test executable|Process terminated due to timeout")


class Mutant:
    def __init__(self, entry, table):
        self.table = os.path.relpath(table, ROOT)
        self.id = entry.get("id")
        self.file = entry.get("file")
        self.find = entry.get("find")
        self.replace = entry.get("replace")
        self.occurrence = entry.get("occurrence")
        self.equivalent = entry.get("equivalent")
        self.note = entry.get("note")
        self.line = None

    def check(self, entry, seen):
        """The table errors of this entry, as texts; also finds where the mutant applies."""
        errors = [f"unknown field {name!r}" for name in sorted(set(entry) - FIELDS)]
        for name in ("id", "file", "find", "replace"):
            if not isinstance(entry.get(name), str) or not entry.get(name):
                if not (name == "replace" and entry.get(name) == ""):
                    errors.append(f"field {name!r} missing or not a non-empty string")
        if errors:
            return errors
        if self.id in seen:
            errors.append(f"id also used in {seen[self.id]}")
        if self.find == self.replace:
            errors.append("replace is the same as find")
        if self.occurrence is not None and (not isinstance(self.occurrence, int)
                                            or isinstance(self.occurrence, bool)
                                            or self.occurrence < 1):
            errors.append("occurrence must be a positive integer")
            return errors
        if self.equivalent is not None and (not isinstance(self.equivalent, str)
                                            or not self.equivalent.strip()):
            errors.append("equivalent must give its reason")
        text = read_source(self.file)
        if text is None:
            return errors + [f"no file {self.file}"]
        located = self.locate(text)
        if isinstance(located, str):
            errors.append(located)
        else:
            self.line = text.count("\n", 0, located) + 1
        return errors

    def locate(self, text):
        """Where the mutant applies in the text, or the table error that says why it cannot."""
        starts = [m.start() for m in re.finditer(re.escape(self.find), text)]
        if not starts:
            return "find text not in the file"
        if self.occurrence is None and len(starts) != 1:
            return f"find text occurs {len(starts)} times: give an occurrence"
        if self.occurrence is not None and self.occurrence > len(starts):
            return f"find text occurs only {len(starts)} times"
        return starts[(self.occurrence or 1) - 1]

    def apply(self, text):
        offset = self.locate(text)
        return text[:offset] + self.replace + text[offset + len(self.find):]


# Where the sources come from: the working tree, or with --from-head the last commit.
FROM_HEAD = False


def read_source(name):
    """The text of a source file as the pass copies it, or None if there is no such file."""
    if FROM_HEAD:
        done = subprocess.run(["git", "-C", ROOT, "show", f"HEAD:{name}"],
                              stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
        return done.stdout.decode("utf-8") if done.returncode == 0 else None
    path = os.path.join(ROOT, name)
    if not os.path.isfile(path):
        return None
    with open(path, encoding="utf-8") as source:
        return source.read()


def load_tables(paths):
    """The mutants of the given tables and the table errors, as (where, message) pairs."""
    mutants, errors, seen = [], [], {}
    for table in paths:
        where = os.path.relpath(table, ROOT)
        try:
            with open(table, encoding="utf-8") as data:
                entries = json.load(data)
        except (OSError, ValueError) as error:
            errors.append((where, f"cannot be read as JSON: {error}"))
            continue
        if not isinstance(entries, list):
            errors.append((where, "is not a JSON list"))
            continue
        for index, entry in enumerate(entries):
            if not isinstance(entry, dict):
                errors.append((f"{where}[{index}]", "is not an object"))
                continue
            mutant = Mutant(entry, table)
            problems = mutant.check(entry, seen)
            if isinstance(mutant.id, str):
                seen.setdefault(mutant.id, where)
            if problems:
                errors.extend((f"{where}: {mutant.id or index}", p) for p in problems)
            else:
                mutants.append(mutant)
    return mutants, errors


def tracked_files(untracked):
    if FROM_HEAD:
        command = ["git", "-C", ROOT, "ls-tree", "-r", "-z", "--name-only", "HEAD"]
        names = subprocess.run(command, check=True, stdout=subprocess.PIPE).stdout
        return sorted(n for n in names.decode().split("\0") if n)
    command = ["git", "-C", ROOT, "ls-files", "-z", "--cached"]
    if untracked:
        command += ["--others", "--exclude-standard"]
    names = subprocess.run(command, check=True, stdout=subprocess.PIPE).stdout.decode().split("\0")
    return sorted({n for n in names if n and os.path.isfile(os.path.join(ROOT, n))})


def file_bytes(name):
    if FROM_HEAD:
        return subprocess.run(["git", "-C", ROOT, "show", f"HEAD:{name}"], check=True,
                              stdout=subprocess.PIPE).stdout
    with open(os.path.join(ROOT, name), "rb") as data:
        return data.read()


def file_mode_source(name):
    """A file whose mode the copy takes: the working tree's, or for the last commit the
    working tree's when the file is there (git keeps only the executable bit)."""
    path = os.path.join(ROOT, name)
    return path if os.path.exists(path) else None


def sync_copy(scratch, names):
    """Makes the scratch folder hold exactly these files of the working tree. A file whose
    bytes are already there is left alone, so that the build there stays up to date; a copied
    file gets a new time stamp, so that the build sees it changed."""
    wanted = set(names) | {MARKER}
    for folder, dirs, files in os.walk(scratch, topdown=False):
        for name in files:
            path = os.path.join(folder, name)
            if os.path.relpath(path, scratch) not in wanted:
                os.remove(path)
        for name in dirs:
            path = os.path.join(folder, name)
            if not os.path.islink(path) and not os.listdir(path):
                os.rmdir(path)
    copied = 0
    for name in names:
        target = os.path.join(scratch, name)
        content = file_bytes(name)
        if os.path.isfile(target):
            with open(target, "rb") as data:
                if data.read() == content:
                    continue
        os.makedirs(os.path.dirname(target), exist_ok=True)
        with open(target, "wb") as data:
            data.write(content)
        source = file_mode_source(name)
        if source:
            shutil.copymode(source, target)
        copied += 1
    return copied


def run_logged(command, log, timeout=None, cwd=None):
    """Runs the command with its output appended to the log; returns (exit code or None for a
    time-out, seconds). A command over its time is ended with its whole process group."""
    with open(log, "ab") as out:
        out.write(("\n$ " + " ".join(command) + "\n").encode())
        out.flush()
        start = time.monotonic()
        process = subprocess.Popen(command, stdout=out, stderr=subprocess.STDOUT, cwd=cwd,
                                   stdin=subprocess.DEVNULL, start_new_session=True)
        try:
            code = process.wait(timeout=timeout)
        except subprocess.TimeoutExpired:
            os.killpg(process.pid, signal.SIGKILL)
            process.wait()
            out.write(f"\n*** ended after {timeout:.0f} s\n".encode())
            code = None
        except BaseException:
            os.killpg(process.pid, signal.SIGKILL)
            process.wait()
            raise
        return code, time.monotonic() - start


def failed_tests(log, since):
    """The names of the tests that failed, from ctest's summary in the log after offset."""
    with open(log, "rb") as data:
        data.seek(since)
        text = data.read().decode(errors="replace")
    summary = text.split("The following tests FAILED:")[-1] if "tests FAILED" in text else ""
    names = re.findall(r"^\s*\d+ - (.*) \([^()]*\)\s*$", summary, re.MULTILINE)
    return list(dict.fromkeys(names))


class Suite:
    """The build in the scratch folder and its two rounds of tests."""

    def __init__(self, args, build, logs):
        self.args, self.build, self.logs = args, build, logs
        self.limits = {"unit": None, "rest": None}

    def ctest(self, selection, log, limit):
        command = ["ctest", "--test-dir", self.build, "-j", str(self.args.jobs),
                   "--timeout", str(self.args.timeout), "--output-on-failure",
                   "--no-tests=ignore"] + selection
        if self.args.exclude:
            command += ["-E", self.args.exclude]
        if not self.args.all_tests:
            command.append("--stop-on-failure")
        since = os.path.getsize(log) if os.path.exists(log) else 0
        code, seconds = run_logged(command, log, timeout=limit)
        if code is None:
            return False, seconds, ["(time-out of the whole round)"]
        return code == 0, seconds, failed_tests(log, since)

    def rounds(self, log):
        """Runs the unit round, then the rest if the unit round passes.
        Returns (passed, failed test names, seconds of each round)."""
        times = {}
        for name, selection in (("unit", ["-L", "unit"]), ("rest", ["-LE", "unit"])):
            if name == "rest" and self.args.unit_only:
                break
            passed, times[name], failed = self.ctest(selection, log, self.limits[name])
            if not passed:
                return False, failed or [f"(the {name} round failed)"], times
        return True, [], times

    def build_tree(self, log):
        code, _ = run_logged(["cmake", "--build", self.build, "--", "-k", "0"], log)
        return code == 0


def main():
    parser = argparse.ArgumentParser(
        description="Runs the test suite against each mutant of tools/mutants/*.json.")
    parser.add_argument("--table", nargs="+", metavar="FILE",
                        help="the tables to run (default: every tools/mutants/*.json)")
    parser.add_argument("--only", nargs="+", metavar="ID", help="run only these mutants")
    parser.add_argument("--list", action="store_true",
                        help="check the tables and list their mutants, build nothing")
    parser.add_argument("-j", "--jobs", type=int, default=4,
                        help="tests run at once (ctest -j; default 4, as the README's command)")
    parser.add_argument("--build-type", default="RelWithDebInfo",
                        help="CMAKE_BUILD_TYPE of the scratch build (default RelWithDebInfo)")
    parser.add_argument("--scratch", default=os.path.join(ROOT, "build-mutate", "src"),
                        help="the folder of the copy (default build-mutate/src); the build is "
                             "its sibling build-<type>, the logs its sibling logs")
    parser.add_argument("--timeout", type=int, default=120,
                        help="seconds a single test may run before it counts as failed "
                             "(ctest --timeout, for tests without a time-out of their own; "
                             "a whole round is also ended at 4 times its unmutated time, "
                             "60 s at least)")
    parser.add_argument("--cmake-arg", action="append", default=[], metavar="ARG",
                        help="one more configure argument, e.g. -DQUADRATIC_SOFT_EXTENDED=ON")
    parser.add_argument("--exclude", metavar="REGEX",
                        help="leave out the tests whose names match (ctest -E), e.g. one that "
                             "fails unmutated for a reason of its own")
    parser.add_argument("--from-head", action="store_true",
                        help="copy the last commit instead of the working tree, so that edits "
                             "in progress elsewhere in the tree do not count")
    parser.add_argument("--untracked", action="store_true",
                        help="copy also the untracked files that git does not ignore")
    parser.add_argument("--unit-only", action="store_true",
                        help="run only the unit tests (quicker, kills fewer)")
    parser.add_argument("--all-tests", action="store_true",
                        help="run every test of a round, not stopping at the first failure "
                             "(the log then names every test that kills the mutant)")
    args = parser.parse_args()
    global FROM_HEAD
    FROM_HEAD = args.from_head

    tables = ([os.path.abspath(t) for t in args.table] if args.table
              else sorted(glob.glob(os.path.join(TABLES, "*.json"))))
    mutants, errors = load_tables(tables)
    if args.only:
        unknown = set(args.only) - {m.id for m in mutants}
        errors += [("--only", f"no sound mutant {name!r}") for name in sorted(unknown)]
        mutants = [m for m in mutants if m.id in args.only]
    for where, message in errors:
        print(f"table error  {where}: {message}")
    if args.list:
        for m in mutants:
            mark = "  [equivalent]" if m.equivalent else ""
            print(f"{m.id:32} {m.file}:{m.line}{mark}")
        print(f"{len(mutants)} mutants, {len(errors)} table errors")
        return 1 if errors else 0
    if not mutants:
        print("no mutants to run")
        return 1 if errors else 0

    scratch = os.path.abspath(args.scratch)
    parent = os.path.dirname(scratch)
    build = os.path.join(parent, "build-" + args.build_type.lower())
    logs = os.path.join(parent, "logs")
    if os.path.commonpath([scratch, ROOT]) == scratch or scratch == parent:
        sys.exit(f"the scratch folder {scratch} must not hold the working tree")
    if os.path.isdir(scratch) and os.listdir(scratch) and \
            not os.path.exists(os.path.join(scratch, MARKER)):
        sys.exit(f"{scratch} holds files that are not a copy of this script's: give another --scratch")
    os.makedirs(scratch, exist_ok=True)
    open(os.path.join(scratch, MARKER), "w").close()
    os.makedirs(build, exist_ok=True)
    os.makedirs(logs, exist_ok=True)
    lock = open(os.path.join(parent, ".mutate.lock"), "w")
    try:
        fcntl.flock(lock, fcntl.LOCK_EX | fcntl.LOCK_NB)
    except BlockingIOError:
        sys.exit(f"another mutation pass uses {parent}: give this one its own --scratch")

    copied = sync_copy(scratch, tracked_files(args.untracked))
    print(f"copy in {scratch}: {copied} files brought up to date; build in {build}", flush=True)
    suite = Suite(args, build, logs)
    base_log = os.path.join(logs, "unmutated.log")
    open(base_log, "w").close()
    configure = ["cmake", "-S", scratch, "-B", build, "-G", "Ninja",
                 f"-DCMAKE_BUILD_TYPE={args.build_type}", "-DQUADRATIC_TESTS=ON"] + args.cmake_arg
    if run_logged(configure, base_log)[0] != 0 or not suite.build_tree(base_log):
        print(f"the unmutated tree does not configure or build: see {base_log}")
        return 2
    passed, failed, times = suite.rounds(base_log)
    if not passed:
        print(f"the unmutated suite fails ({', '.join(failed)}): see {base_log}")
        return 2
    for name, seconds in times.items():
        suite.limits[name] = max(60.0, 4 * seconds)
    print("unmutated suite passes (" +
          ", ".join(f"{name} tests {seconds:.0f} s" for name, seconds in times.items()) + ")",
          flush=True)

    counts = {"killed": 0, "survived": 0, "equivalent": 0, "not built": 0,
              "marked equivalent but killed": 0}
    survivors = []
    for m in mutants:
        path = os.path.join(scratch, m.file)
        with open(path, encoding="utf-8") as source:
            original = source.read()
        log = os.path.join(logs, m.id + ".log")
        with open(log, "w") as out:
            out.write(f"{m.id}: {m.file}:{m.line}\n--- {m.find}\n+++ {m.replace}\n")
        start = time.monotonic()
        if isinstance(m.locate(original), str):
            print(f"table error  {m.id}: {m.locate(original)} in the copy", flush=True)
            errors.append((m.id, "does not apply to the copy"))
            continue
        try:
            with open(path, "w", encoding="utf-8") as source:
                source.write(m.apply(original))
            detail = ""
            if not suite.build_tree(log):
                with open(log, encoding="utf-8", errors="replace") as out:
                    listing = DISCOVERY_FAILURE.search(out.read())
                if listing:
                    killed, detail = True, "a test program fails to list its tests"
                else:
                    killed = None
            else:
                passed, failed, _ = suite.rounds(log)
                killed, detail = not passed, ", ".join(failed)
        finally:
            with open(path, "w", encoding="utf-8") as source:
                source.write(original)
        if killed is None:
            verdict = "not built"
        elif killed:
            verdict = "marked equivalent but killed" if m.equivalent else "killed"
        else:
            verdict = "equivalent" if m.equivalent else "survived"
            if not m.equivalent:
                survivors.append(m)
        counts[verdict] += 1
        seconds = time.monotonic() - start
        tail = f"  by {detail}" if verdict.endswith("killed") and detail else ""
        if verdict == "not built":
            tail = f"  (see {os.path.relpath(log, ROOT)})"
        print(f"{verdict:12} {m.id:32} {m.file}:{m.line}  {seconds:.0f} s{tail}", flush=True)

    # The copy is left as the working tree was, and its build brought back to it.
    suite.build_tree(os.path.join(logs, "restored.log"))
    print()
    for name, count in counts.items():
        print(f"{name}: {count}")
    scored = counts["killed"] + counts["survived"]
    if scored:
        print(f"score: {counts['killed']}/{scored} = {counts['killed'] / scored:.1%}")
    if survivors:
        print("survivors: " + " ".join(m.id for m in survivors))
    bad = errors or counts["not built"] or counts["marked equivalent but killed"]
    return 1 if bad else 0


if __name__ == "__main__":
    sys.exit(main())
