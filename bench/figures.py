"""Measures and prints the figures of bench/figures.txt (see there for its lines); run it
through bench/run.sh."""
import json
import os
import platform
import random
import re
import shlex
import statistics
import subprocess
import sys

UNITS_IN_NS = {"ns": 1.0, "us": 1e3, "ms": 1e6, "s": 1e9}
# The settings a benchmark's run name carries after its own name (BM_X/min_time:0.200/real_time).
SETTINGS = re.compile(r"/(min_time|min_warmup_time|iterations|repeats|threads):[^/]*|/(real_time|manual_time|process_time)")


def parse(path):
    builds, figures = {}, []
    with open(path, encoding="utf-8") as lines:
        for number, line in enumerate(lines, 1):
            line = line.strip()
            if not line or line.startswith("#"):
                continue
            kind, _, rest = line.partition(" ")
            if kind == "build":
                name, *options = shlex.split(rest)
                builds[name] = options
            elif kind == "figure":
                parts = [part.strip() for part in rest.split("|")]
                if len(parts) != 4:
                    sys.exit(f"{path}:{number}: a figure needs a label, two benchmarks and a measure")
                label, numerator, denominator, measure = parts
                sides = []
                for side in (numerator, denominator):
                    build, _, tail = side.partition("/")
                    program, _, benchmark = tail.rpartition("/")
                    if build not in builds or not program or not benchmark:
                        sys.exit(f"{path}:{number}: {side} is not BUILD/PROGRAM/BENCHMARK of a listed build")
                    sides.append((build, program, benchmark))
                figures.append((label, sides[0], sides[1], measure))
            else:
                sys.exit(f"{path}:{number}: a line is a build or a figure")
    return builds, figures


def configure_and_build(name, options):
    folder = f"build-bench-{name}"
    subprocess.run(["cmake", "-S", ".", "-B", folder, "-G", "Ninja", "-DCMAKE_BUILD_TYPE=Release",
                    "-DQUADRATIC_TESTS=OFF", "-DQUADRATIC_BENCH=ON", *options],
                   check=True, stdout=subprocess.DEVNULL)
    subprocess.run(["cmake", "--build", folder, "-j6"], check=True, stdout=subprocess.DEVNULL)
    emulator = []
    with open(os.path.join(folder, "CMakeCache.txt"), encoding="utf-8") as cache:
        for line in cache:
            if line.startswith("CMAKE_CROSSCOMPILING_EMULATOR:"):
                emulator = [part for part in line.split("=", 1)[1].strip().split(";") if part]
    return folder, emulator


def run_program(command, benchmarks, repetitions):
    """One run of a benchmark program: {benchmark: [one entry per repetition]}."""
    names = "|".join(re.escape(benchmark) for benchmark in sorted(benchmarks))
    result = subprocess.run(command + [f"--benchmark_filter=^({names})(/.*)?$", f"--benchmark_repetitions={repetitions}",
                                       "--benchmark_enable_random_interleaving=true", "--benchmark_format=json"],
                            check=True, capture_output=True, text=True)
    entries = {}
    for entry in json.loads(result.stdout)["benchmarks"]:
        if entry.get("error_occurred"):
            sys.exit(f"{' '.join(command)}: {entry['run_name']}: {entry.get('error_message', 'failed')}")
        if entry.get("run_type") == "iteration":
            entries.setdefault(SETTINGS.sub("", entry["run_name"]), []).append(entry)
    missing = set(benchmarks) - set(entries)
    if missing:
        sys.exit(f"{' '.join(command)}: no benchmark {', '.join(sorted(missing))}")
    return entries


def value(entry, measure):
    if measure in ("cpu_time", "real_time"):
        return entry[measure] * UNITS_IN_NS[entry["time_unit"]]
    if measure not in entry:
        sys.exit(f"{entry['run_name']} has no counter {measure}")
    return entry[measure]


def machine():
    model = platform.processor()
    try:
        with open("/proc/cpuinfo", encoding="utf-8") as info:
            model = next(line.split(":", 1)[1].strip() for line in info if line.startswith("model name"))
    except (OSError, StopIteration):
        pass
    return f"{model}, {os.cpu_count()} logical processors, {platform.system()} {platform.release()}"


def main():
    rounds, repetitions, path = int(sys.argv[1]), int(sys.argv[2]), sys.argv[3]
    builds, figures = parse(path)
    # A pattern keeps the figures whose label it finds, and so only the builds they need.
    if len(sys.argv) > 4:
        figures = [f for f in figures if re.search(sys.argv[4], f[0], re.IGNORECASE)]
        if not figures:
            sys.exit(f"no figure's label matches {sys.argv[4]!r}")
    used = {side[0] for _, numerator, denominator, _ in figures for side in (numerator, denominator)}
    made = {name: configure_and_build(name, builds[name]) for name in builds if name in used}

    wanted = {}
    for _, numerator, denominator, _ in figures:
        for build, program, benchmark in (numerator, denominator):
            wanted.setdefault((build, program), set()).add(benchmark)

    results = [{} for _ in range(rounds)]
    for outcome in results:
        order = list(wanted)
        random.shuffle(order)
        for build, program in order:
            folder, emulator = made[build]
            command = emulator + [os.path.join(folder, "bench", program)]
            for benchmark, entries in run_program(command, wanted[(build, program)], repetitions).items():
                outcome[(build, program, benchmark)] = entries

    print(f"Machine: {machine()}; {rounds} rounds of {repetitions} repetitions")
    for label, numerator, denominator, measure in figures:
        # One measure for both sides, or "NUMERATOR / DENOMINATOR".
        top_measure, _, bottom_measure = (part.strip() for part in measure.partition("/"))
        bottom_measure = bottom_measure or top_measure
        ratios = []
        for outcome in results:
            top = statistics.median(value(entry, top_measure) for entry in outcome[numerator])
            bottom = statistics.median(value(entry, bottom_measure) for entry in outcome[denominator])
            ratios.append(top / bottom)
        print(f"{label}: {statistics.median(ratios):.2f} (rounds {min(ratios):.2f} to {max(ratios):.2f})")


main()
