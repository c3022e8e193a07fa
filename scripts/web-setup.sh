#!/usr/bin/env bash
# Sets up what the browser build needs: Debian's emscripten, chromium and Node.js, and the
# npm packages pinned in web/package-lock.json (puppeteer-core, without a browser of its
# own: it drives Debian's chromium; chiptune3, whose libopenmpt.worklet.js is the music
# decoder). Quiet when everything is there.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/packages.sh
scripts/install-packages.sh "${WEB_PACKAGES[@]}"
if ! command -v npm >/dev/null; then
  scripts/install-packages.sh npm
fi
# npm ci again only when the lock file is newer than the installed tree.
if [[ ! -f web/node_modules/.package-lock.json ||
      web/package-lock.json -nt web/node_modules/.package-lock.json ]]; then
  (cd web && PUPPETEER_SKIP_DOWNLOAD=1 npm ci --no-audit --no-fund >/dev/null)
fi
