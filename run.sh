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

# ./run.sh --web [PORT]: the demo pack as a web site (zyt site), built for the browser and
# served on this machine only, at the address printed.
if [[ "${1:-}" == "--web" ]]; then
  port=${2:-8000}
  scripts/web-setup.sh
  export NODE_PATH=/usr/share/nodejs
  if command -v ccache >/dev/null; then export EM_COMPILER_WRAPPER=ccache; fi
  emcmake cmake -S . -B build/web -DCMAKE_BUILD_TYPE=Release >/dev/null
  cmake --build build/web -j"$(nproc)" --target zytpack_web >/dev/null
  "$build/tools/zyt" site pack -o build/site --from build/web/site >/dev/null
  echo "The demo pack in the browser: http://127.0.0.1:$port/ (Ctrl+C stops the server)"
  exec python3 -m http.server "$port" --bind 127.0.0.1 --directory build/site
fi

if [[ -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" && -z "${SDL_VIDEODRIVER:-}" ]]; then
  echo "run.sh: no display to open the viewer's window on (DISPLAY is not set); built in $build" >&2
  exit 1
fi
mkdir -p pack
cd pack
exec "../$build/app/zytpack" "$@"
