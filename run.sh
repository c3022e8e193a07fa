#!/usr/bin/env bash
# Sets up this machine (Debian 12), builds the viewer and its demo pack, and starts it.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/packages.sh
scripts/install-packages.sh "${BUILD_PACKAGES[@]}"

build=build/release
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DZYT_TESTS=OFF >/dev/null
cmake --build "$build" -j"$(nproc)" >/dev/null
# grep reads the whole list: with -q it could stop early and fail the pipe under pipefail.
if cmake --build "$build" --target help | grep ' pack$' >/dev/null; then
  cmake --build "$build" --target pack >/dev/null
fi

if [[ -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" && -z "${SDL_VIDEODRIVER:-}" ]]; then
  echo "run.sh: no display to open the viewer's window on (DISPLAY is not set); built in $build" >&2
  exit 1
fi
mkdir -p pack
cd pack
exec "../$build/app/zytpack" "$@"
