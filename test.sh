#!/usr/bin/env bash
# Sets up this machine (Debian 12), builds everything and runs every test: once in a normal
# build and once under AddressSanitizer and UndefinedBehaviorSanitizer. Tests draw with real
# OpenGL (Mesa) on a virtual display and play sound on a null output.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/packages.sh
scripts/install-packages.sh "${BUILD_PACKAGES[@]}" "${TEST_PACKAGES[@]}"

werror=OFF
[[ "${CI:-}" == "true" ]] && werror=ON
jobs=$(nproc)
# A compiler cache, where the machine has one, only speeds up rebuilds.
launcher=()
if command -v ccache >/dev/null; then
  launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
fi

run_suite() {
  local build=$1; shift
  cmake -S . -B "$build" -DZYT_WERROR="$werror" "${launcher[@]}" "$@" >/dev/null
  cmake --build "$build" -j"$jobs" 2>&1 | grep -E 'error|warning' || true
  cmake --build "$build" -j"$jobs" >/dev/null
  (cd "$build" && xvfb-run -a -s "-screen 0 1024x768x24" \
    env SDL_AUDIODRIVER=dummy ctest --output-on-failure -j"$jobs")
}

run_suite build/test -DCMAKE_BUILD_TYPE=RelWithDebInfo
ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1 \
  run_suite build/asan -DCMAKE_BUILD_TYPE=Debug -DZYT_SANITIZE=ON
