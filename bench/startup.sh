#!/usr/bin/env bash
# Start-up of the viewer beside `unar` extracting both archives of the same pack, and the
# viewer's frame rate and CPU share at its idle main menu.
#
#   bench/startup.sh
#
# On one 800 x 600 virtual display (Xvfb, so OpenGL is Mesa's software renderer), it times,
# side by side in alternating runs:
#   viewer  the viewer started in the pack folder, until its first main-menu frame is
#           presented (bench/startup_probe.c, preloaded, ends the process there)
#   unar    `unar` extracting "iface.dat" and then "varoroz1.rar" into a temporary folder
#   empty   bench/empty_window.c: an 800 x 600 OpenGL window opened, cleared, shown once
#           (the floor under any start-up on this display and renderer)
#   peer    with PEER=path, another build of the viewer the same way (before and after)
# and prints the ratios of the median times to unar's, and the viewer's time beyond the empty
# window's as a share of unar's. Then one more start-up prints where its time went (archives,
# modules, uploads, drawing, the rest), its page faults and its peak memory, another the same
# as GNU time sees them, and one run stays at the main menu for IDLE seconds and prints
# frames per second and the share of one core. The load average comes first: the machine may
# be shared.
#
# ZYTPACK names the viewer (default build/release/app/zytpack), PACK the folder with the two
# archives (default pack/, made by `cmake --build build/release --target pack`), RUNS the
# runs of each (default 10), IDLE the idle seconds (default 10). Needs Xvfb, unar, GNU time,
# a C compiler and python3.
set -euo pipefail
cd "$(dirname "$0")/.."
viewer=$(realpath "${ZYTPACK:-build/release/app/zytpack}")
pack=$(realpath "${PACK:-pack}")
runs=${RUNS:-10}
idle=${IDLE:-10}
for f in iface.dat varoroz1.rar; do
  [[ -f $pack/$f ]] || { echo "no $pack/$f: make the pack first (target pack)" >&2; exit 1; }
done
[[ -x $viewer ]] || { echo "no viewer at $viewer" >&2; exit 1; }

work=$(mktemp -d)
xvfb_pid=
cleanup() {
  [[ -n $xvfb_pid ]] && kill "$xvfb_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

probe=$work/startup_probe.so
cc -O2 -shared -fPIC -o "$probe" bench/startup_probe.c -ldl
empty=$work/empty_window
# shellcheck disable=SC2046 # sdl2-config prints several words on purpose
cc -O2 -o "$empty" bench/empty_window.c $(sdl2-config --cflags --libs) -lGL

# A display number nobody uses.
display=77
while [[ -e /tmp/.X11-unix/X$display || -e /tmp/.X$display-lock ]]; do display=$((display + 1)); done
Xvfb ":$display" -screen 0 800x600x24 -nolisten tcp -noreset >/dev/null 2>&1 &
xvfb_pid=$!
for _ in $(seq 100); do
  xdpyinfo -display ":$display" >/dev/null 2>&1 && break
  sleep 0.05
done
export DISPLAY=":$display"

cd "$pack"
echo "load average: $(cut -d' ' -f1-3 /proc/loadavg)"
# The commands take turns, run after run, so that a change in the machine's load falls on all
# of them alike; wall and CPU time (user + sys, all threads and children) of each run.
python3 - "$runs" "$probe" "$viewer" "${PEER:-}" "$work" "$empty" <<'PY'
import os, statistics, subprocess, sys, time
runs, probe, viewer, peer, work, empty = int(sys.argv[1]), *sys.argv[2:]
env = dict(os.environ, LD_PRELOAD=probe)
unar = (f"unar -q -f -o {work}/unar iface.dat >/dev/null && "
        f"unar -q -f -o {work}/unar varoroz1.rar >/dev/null")
commands = {"viewer": ([viewer], env), "unar": (["sh", "-c", unar], None), "empty": ([empty], None)}
if peer:
    commands["peer"] = ([peer], env)
times = {name: [] for name in commands}
for run in range(runs + 2):  # the first two warm the caches up
    for name, (argv, run_env) in commands.items():
        start = time.perf_counter()
        process = subprocess.Popen(argv, env=run_env, stdout=subprocess.DEVNULL,
                                   stderr=subprocess.DEVNULL)
        _, _, usage = os.wait4(process.pid, 0)
        wall = time.perf_counter() - start
        if run >= 2:
            times[name].append((wall, usage.ru_utime + usage.ru_stime))
median = {name: (statistics.median(w for w, _ in t), statistics.median(c for _, c in t))
          for name, t in times.items()}
u_wall, u_cpu = median["unar"]
print(f"{runs} alternating runs, medians (wall / CPU):")
for name, (wall, cpu) in median.items():
    print(f"  {name:7} {wall * 1e3:6.0f} ms / {cpu * 1e3:5.0f} ms: "
          f"ratio to unar {wall / u_wall:.2f} / {cpu / u_cpu:.2f}")
e_wall, e_cpu = median["empty"]
for name in ("viewer", "peer"):
    if name in median:
        wall, cpu = median[name]
        print(f"  ({name} - empty window) / unar: {(wall - e_wall) / u_wall:.2f} / "
              f"{(cpu - e_cpu) / u_cpu:.2f}")
PY
echo "load average: $(cut -d' ' -f1-3 /proc/loadavg)"

echo "one start-up, by phase:"
env LD_PRELOAD="$probe" "$viewer" 2>&1 | grep '^probe:' || true
echo "one start-up, as GNU time sees it:"
/usr/bin/time -v env LD_PRELOAD="$probe" "$viewer" 2>&1 >/dev/null |
  grep -E 'Maximum resident|page faults|Elapsed' | sed 's/^[[:space:]]*/  /' || true
echo "idle at the main menu for $idle s:"
env LD_PRELOAD="$probe" ZYT_PROBE_IDLE_SECONDS="$idle" "$viewer" 2>&1 | grep '^probe: idle' || true
