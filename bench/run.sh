#!/usr/bin/env bash
# Builds the benchmarks in Release (each build in its own folder, build-bench-*) and prints
# every figure listed in bench/figures.txt, one ratio per line, each measured side by side in
# one run: every program runs ROUNDS times in a random order, and each run repeats its
# benchmarks REPETITIONS times with random interleaving.
#
#   bench/run.sh [ROUNDS [REPETITIONS [PATTERN]]]   (defaults: 3 rounds of 10 repetitions)
#
# PATTERN, a regular expression, keeps only the figures whose label it finds (any case), and
# builds only what they need: bench/run.sh 3 10 'typed key'.
set -euo pipefail
cd "$(dirname "$0")/.."
exec python3 bench/figures.py "${1:-3}" "${2:-10}" bench/figures.txt ${3:+"$3"}
