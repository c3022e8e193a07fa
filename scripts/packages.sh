# Package lists shared by run.sh and test.sh.
# To build and run the viewer and to make the demo pack.
BUILD_PACKAGES=(
  build-essential cmake pkg-config
  libsdl2-dev libgl-dev libgl1-mesa-dri libopenmpt-dev libpng-dev libjpeg62-turbo-dev libinih-dev
  nlohmann-json3-dev
  pingus-data tecnoballz-data unifont
)
# To run the tests: the test frameworks, a virtual display, the independent oracles, gdb for
# the stacks of a test that hangs, and clang with its libFuzzer runtime for the fuzz targets.
TEST_PACKAGES=(
  libgtest-dev libbenchmark-dev
  xvfb xauth xdotool unar imagemagick openmpt123 sox hyperfine desktop-file-utils lintian x11-utils
  libdeflate-tools gdb
  clang libclang-rt-14-dev clang-format
)
# To build the viewer for the browser and test it there: the WebAssembly compiler, a browser
# to run the page headless, and Node.js for the npm packages in web/ (scripts/web-setup.sh).
WEB_PACKAGES=(
  emscripten chromium nodejs
)
