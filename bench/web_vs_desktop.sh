#!/usr/bin/env bash
# The browser build beside the desktop viewer on the same pack: start-up to the first
# main-menu frame (the page opened in a new tab with the pack in the browser's cache, the
# desktop viewer launched), side by side in alternating runs, and the idle main menu's frames
# per second in headless chromium on both software renderers and on the desktop
# (bench/web_vs_desktop.mjs).
#
#   bench/web_vs_desktop.sh
#
# The desktop viewer runs on an 800 x 600 virtual display (Xvfb: Mesa's llvmpipe), ended at
# its first main-menu frame by bench/startup_probe.c as in bench/startup.sh; the page is the
# site `zyt site` makes of the pack, served on 127.0.0.1 by python3 -m http.server.
#
# BUILD names the desktop build with the viewer and zyt (default build/release), WEB the
# browser build (default build/web, target zytpack_web), PACK the pack folder (default pack/),
# RUNS the start-up runs of each (default 5), IDLE the seconds each frame rate is counted
# over (default 8). Needs Xvfb, chromium, node with web/'s packages (scripts/web-setup.sh),
# a C compiler and python3. Measure under the machine's lock: flock /work/bench.lock ...
set -euo pipefail
cd "$(dirname "$0")/.."
build=$(realpath "${BUILD:-build/release}")
web=$(realpath "${WEB:-build/web}")
pack=$(realpath "${PACK:-pack}")
for f in "$build/app/zytpack" "$build/tools/zyt" "$web/site/zytpack.wasm" "$pack/iface.dat" \
         "$pack/varoroz1.rar"; do
  [[ -e $f ]] || { echo "web_vs_desktop.sh: no $f" >&2; exit 1; }
done

work=$(mktemp -d)
xvfb_pid=
server_pid=
cleanup() {
  [[ -n $xvfb_pid ]] && kill "$xvfb_pid" 2>/dev/null
  [[ -n $server_pid ]] && kill "$server_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

probe=$work/startup_probe.so
cc -O2 -shared -fPIC -o "$probe" bench/startup_probe.c -ldl
"$build/tools/zyt" site "$pack" -o "$work/site" --from "$web/site" >/dev/null

# A display number nobody uses.
display=77
while [[ -e /tmp/.X11-unix/X$display || -e /tmp/.X$display-lock ]]; do display=$((display + 1)); done
Xvfb ":$display" -screen 0 800x600x24 -nolisten tcp -noreset >/dev/null 2>&1 &
xvfb_pid=$!
port=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
python3 -m http.server "$port" --bind 127.0.0.1 --directory "$work/site" >/dev/null 2>&1 &
server_pid=$!
for _ in $(seq 100); do
  xdpyinfo -display ":$display" >/dev/null 2>&1 &&
    python3 -c "import urllib.request; urllib.request.urlopen('http://127.0.0.1:$port/')" \
      2>/dev/null && break
  sleep 0.05
done
DISPLAY=":$display" node bench/web_vs_desktop.mjs "http://127.0.0.1:$port/index.html" \
  "$build/app/zytpack" "$probe" "$pack" "${RUNS:-5}" "${IDLE:-8}" 2>&1 | grep -v "^WARNING"
