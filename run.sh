#!/usr/bin/env bash
# Installs what is missing, builds, and runs the `zav` command with the given
# arguments on the default dictionary. Example: ./run.sh inclus CHIEN
set -euo pipefail
root=$(cd "$(dirname "$0")" && pwd)
"$root/scripts/setup.sh" build -DCMAKE_BUILD_TYPE=Release
exec "$root/build/bin/zav" "$@"
