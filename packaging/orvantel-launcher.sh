#!/bin/sh
# Starts Orvantel from its own folder, lib/orvantel beside this bin/ folder, where it keeps its help
# page and its settings file. Links to this launcher are followed to find that folder.
here=$(dirname "$(readlink -f "$0")")
exec "$here/../lib/orvantel/orvantel" "$@"
