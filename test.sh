#!/usr/bin/env bash
# Sets up this machine (Debian 12), builds everything and runs every test: once in a normal
# build and once under AddressSanitizer and UndefinedBehaviorSanitizer, with a short run of
# each fuzz target in between. Tests draw with real OpenGL (Mesa) on a virtual display and
# play sound on a null output.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/packages.sh
scripts/install-packages.sh "${BUILD_PACKAGES[@]}" "${TEST_PACKAGES[@]}"

werror=OFF
[[ "${CI:-}" == "true" ]] && werror=ON
jobs=$(nproc)
# A compiler cache, where the machine has one, only speeds up rebuilds.
launcher=()
# Paths below this checkout are cached as relative ones, so another clone reuses the cache.
if command -v ccache >/dev/null; then
  launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
  export CCACHE_BASEDIR="$PWD"
fi

# Every C and C++ file as .clang-format lays it out: a file that differs fails the run before
# anything is built (clang-format -i FILE lays it out).
format_check() {
  git ls-files -z '*.cpp' '*.h' '*.c' | xargs -0 clang-format --dry-run --Werror
}

run_suite() {
  local build=$1; shift
  cmake -S . -B "$build" -DZYT_WERROR="$werror" "${launcher[@]}" "$@" >/dev/null
  cmake --build "$build" -j"$jobs" 2>&1 | grep -E 'error|warning' || true
  cmake --build "$build" -j"$jobs" >/dev/null
  # A test that hangs fails after 15 minutes (the longest takes about a minute and a half
  # under the sanitizers) instead of holding the run until its time is up.
  # The display stays up when its last client leaves (-noreset): an X server resets then, and
  # a test connecting during the reset would find no display.
  (cd "$build" && xvfb-run -a -s "-screen 0 1024x768x24 -noreset" \
    env SDL_AUDIODRIVER=dummy ctest --output-on-failure --timeout 900 -j"$jobs")
}

# The fuzz targets (clang, libFuzzer), each run on its corpus for a fixed number of inputs: a
# smoke test that they build, run and find nothing. fuzz/run.sh runs them for longer.
fuzz_smoke() {
  CC=clang CXX=clang++ cmake -S . -B build/fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZYT_FUZZ=ON \
    -DZYT_TESTS=OFF -DZYT_WERROR="$werror" "${launcher[@]}" >/dev/null
  cmake --build build/fuzz -j"$jobs" --target fuzz_archive fuzz_tga fuzz_writer >/dev/null
  fuzz/run.sh build/fuzz archive -runs=3000 -seed=1
  fuzz/run.sh build/fuzz tga -runs=3000 -seed=1
  fuzz/run.sh build/fuzz writer -runs=300 -seed=1
}

# The browser build (emscripten, -O2) and its tests in headless chromium against the desktop
# build of run_suite (web/tests/run.sh). emcc runs through ccache where there is one.
web_suite() {
  scripts/web-setup.sh
  export NODE_PATH=/usr/share/nodejs
  if command -v ccache >/dev/null; then export EM_COMPILER_WRAPPER=ccache; fi
  emcmake cmake -S . -B build/web -DCMAKE_BUILD_TYPE=Release >/dev/null
  cmake --build build/web -j"$jobs" --target zytpack_web 2>&1 | grep -E 'error|warning' || true
  cmake --build build/web -j"$jobs" --target zytpack_web >/dev/null
  cmake --build build/test -j"$jobs" --target pack >/dev/null
  web/tests/run.sh build/test build/web pack
}

# The tests of the code that runs on more than one thread, under ThreadSanitizer: start-up's
# extraction ahead and the sound layer (the modules read ahead, the audio thread's races).
tsan_suite() {
  cmake -S . -B build/tsan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZYT_WERROR="$werror" \
    -DCMAKE_CXX_FLAGS=-fsanitize=thread -DCMAKE_C_FLAGS=-fsanitize=thread \
    -DCMAKE_EXE_LINKER_FLAGS=-fsanitize=thread "${launcher[@]}" >/dev/null
  cmake --build build/tsan -j"$jobs" --target archive_reader_tests sound_tests zyt >/dev/null
  TSAN_OPTIONS=halt_on_error=1 build/tsan/tests/archive/archive_reader_tests \
    --gtest_filter='ExtractAhead.*'
  TSAN_OPTIONS=halt_on_error=1 SDL_AUDIODRIVER=dummy build/tsan/tests/platform/sound_tests
  # zyt pack draws the interface while the pack archive packs on a thread of its own: on two
  # threads it must write the normal build's archives of the demo source, without a race.
  local demo=build/test/tests/pack/demo-pack
  rm -rf build/tsan/demo-pack
  TSAN_OPTIONS=halt_on_error=1 build/tsan/tools/zyt pack "$demo/source" -o build/tsan/demo-pack \
    --threads 2 >/dev/null
  cmp "$demo/out/iface.dat" build/tsan/demo-pack/iface.dat
  cmp "$demo/out/varoroz1.rar" build/tsan/demo-pack/varoroz1.rar
}

# Each stage says when it starts, so a slow or stuck run shows where its time went.
stage() { echo "== $1 ($((SECONDS / 60)) min in)"; }

stage "format and include cycles"
format_check
# No two units of the code include each other, directly or round a longer loop.
python3 scripts/include_cycles.py
stage "build and tests"
run_suite build/test -DCMAKE_BUILD_TYPE=RelWithDebInfo
stage "browser build and tests"
web_suite
stage "fuzz smoke"
fuzz_smoke
stage "ThreadSanitizer"
tsan_suite
stage "AddressSanitizer and UndefinedBehaviorSanitizer"
# Every suite with LeakSanitizer on; the suppressions name what libraries outside this project
# keep until exit. GCC 12's runtime takes some of the GL driver's thread-local blocks for an
# old glibc's layout and reads a bogus range from them: now and then the leak checker's tracer
# then crashes or hangs at exit, so its __tls_get_addr interceptor stays off.
ASAN_OPTIONS=detect_leaks=1:intercept_tls_get_addr=0 UBSAN_OPTIONS=print_stacktrace=1 \
  LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp:print_suppressions=0" \
  run_suite build/asan -DCMAKE_BUILD_TYPE=Debug -DZYT_SANITIZE=ON
stage "done"
