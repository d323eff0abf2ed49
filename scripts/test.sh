#!/usr/bin/env bash
# Builds Orvantel with its test suites and runs them all. Installs missing system packages first.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh test
cmake --preset dev
cmake --build --preset dev
ctest --preset dev
