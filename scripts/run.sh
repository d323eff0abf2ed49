#!/usr/bin/env bash
# Builds Orvantel (release) and starts it. Installs missing system packages first.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh run
cmake --preset release >/dev/null
cmake --build --preset release --target orvantel
exec build/release/bin/orvantel
