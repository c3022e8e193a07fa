#!/usr/bin/env bash
# The browser build's tests: the page served on 127.0.0.1 by python3 -m http.server, driven
# in Debian's headless chromium by puppeteer-core (browser.mjs), judged here.
#
#   web/tests/run.sh DESKTOP_BUILD WEB_BUILD PACK_FOLDER
#
# The site is the one zyt site writes, served from a temporary folder.
# 1. The tour (content/tour.txt, with the state printed after every shot) in the page and in
#    the desktop viewer's headless run: the screenshots match and the state lines are the
#    same (compare_shots.py).
# 2. Mouse and keys through the browser's own events reach the buttons: main menu ->
#    pictures -> a picture -> back (Esc) -> main menu (Esc).
# 3. A pack folder missing an archive, and one whose interface archive is damaged: the page
#    shows the line the desktop viewer prints for the same folder.
#    Then the page is given the good interface archive through its file picker: a new viewer
#    starts on it and the pack archive fetched before, without a reload.
# 4. The music, live through the page's audio worklet, on a pack whose first module reaches
#    its last order after about five seconds (a real one from Debian's pingus-data): the
#    playlist moves on to the second module by itself, which then plays on, and the worklet
#    plays sound above silence before and after the move.
# 5. The page's full-screen button makes the page full screen; the canvas fills the new
#    window with the picture's proportions, and the viewer takes no click from the button.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
desktop=$(cd "$1" && pwd)/app/zytpack
zyt=$(cd "$1" && pwd)/tools/zyt
site=$(cd "$2" && pwd)/site
pack=$(cd "$3" && pwd)
driver="$root/web/tests/browser.mjs"

work=$(mktemp -d)
server=
cleanup() {
  [[ -n "$server" ]] && kill "$server" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

# The site as zyt site makes it: the page, the program and the pack; beside it the tour with
# its states and the broken packs.
"$zyt" site "$pack" -o "$work/site" --from "$site" >/dev/null
sed 's/^\(shot .*\)$/\1\nstate/' "$root/content/tour.txt" > "$work/site/tour.txt"
mkdir "$work/site/missing" "$work/site/damaged"
cp "$pack/iface.dat" "$work/site/missing/"
head -c 4096 "$pack/iface.dat" > "$work/site/damaged/iface.dat"
cp "$pack/varoroz1.rar" "$work/site/damaged/"

# The short-music pack: the demo's interface archive, and its pack archive with the first
# module's entry holding a short module (entries stored, to be quick).
ShortModule=/usr/share/games/pingus/data/music/success_2.it
mkdir "$work/site/short" "$work/entries"
cp "$pack/iface.dat" "$work/site/short/"
entries=()
while IFS= read -r entry; do
  file="$work/entries/${#entries[@]}"
  if [[ ${#entries[@]} -eq 0 ]]; then
    cp "$ShortModule" "$file"
  else
    "$zyt" extract "$pack/varoroz1.rar" "$entry" -o "$file"
  fi
  entries+=("$entry=$file")
done < <("$zyt" list "$pack/varoroz1.rar" | tail -n +3 | sed -E 's/^ *([^ ]+ +){6}//')
"$zyt" create "$work/site/short/varoroz1.rar" --method store "${entries[@]}" >/dev/null

port=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
python3 -m http.server "$port" --bind 127.0.0.1 --directory "$work/site" >"$work/server.log" 2>&1 &
server=$!
for _ in $(seq 50); do
  python3 -c "import urllib.request; urllib.request.urlopen('http://127.0.0.1:$port/')" 2>/dev/null && break
  sleep 0.1
done
page="http://127.0.0.1:$port/index.html"
failed=0
check() {  # check NAME COMMAND...: runs the command, says whether it passed
  if "$@"; then echo "PASS $name"; else echo "FAIL $name"; failed=1; fi
}

# 1. The tour, side by side.
mkdir "$work/desktop"
(cd "$work/desktop" && "$desktop" --headless --script "$work/site/tour.txt" "$pack" > state.txt)
node "$driver" tour "$page?script=tour.txt" "$work/browser" | grep -v 'WARNING' || true
name="tour: screenshots and states of the page match the desktop's"
check python3 "$root/web/tests/compare_shots.py" "$work/desktop" "$work/browser"

# 2. Input through the browser.
node "$driver" input "$page" "$work/input" | grep -v 'WARNING' || true
expected_input='pictures button Pictures None
a picture Pictures 2
Escape Pictures None
Escape again MainMenu None'
input_steps() {
  python3 -c "
import json, sys
for s in json.load(open(sys.argv[1])):
    print(s['step'], s['state']['screen_name'], s['state']['picture'])" "$work/input/input.json"
}
name="input: clicks and keys of the browser reach the buttons"
check test "$(input_steps)" == "$expected_input"

# 3. The reasons, as the desktop words them for the same folder (its path as the page's).
for broken in missing damaged; do
  node "$driver" reason "$page?pack=$broken" "$work/reason-$broken" | grep -v 'WARNING' || true
  shown=$(grep '^zytpack: ' "$work/reason-$broken/reason.txt" | head -1 || true)
  said=$( (cd "$work" && "$desktop" --headless --script /dev/null "$work/site/$broken" 2>&1 \
            >/dev/null || true) | grep '^zytpack: ' | head -1 | sed "s|$work/site/$broken|/pack|g")
  echo "  page:    $shown"
  echo "  desktop: $said"
  name="reason: a $broken archive is explained on the page as on the desktop"
  check test -n "$shown" -a "$shown" == "$said"
done
# 3b. The damaged archive replaced by the user's copy, without a reload.
node "$driver" replace "$page?pack=damaged" "$work/replace" "$pack/iface.dat" | grep -v 'WARNING' || true
name="replace: the archive given after a damaged one starts the viewer, without a reload"
check python3 - "$work/replace/replace.json" <<'JUDGE'
import json, sys
replace = json.load(open(sys.argv[1]))
before, after = replace['before'], replace['after']
print('  before: status %s, %d lines; after: status %s, %s, %d lines' %
      (before['status'], len(before['lines']), after['status'], after['state']['screen_name'],
       len(after['lines'])))
assert before['status'] != 0, 'the damaged pack started'
assert after['samePage'], 'the page was loaded again'
assert after['status'] is None and after['state']['running'], 'no viewer runs'
assert after['state']['screen_name'] == 'MainMenu' and after['lines'] == [], 'the viewer said why'
JUDGE

# 4. The playlist moves on at the module's end, live.
node "$driver" music "$page?pack=short" "$work/music" | grep -v 'WARNING' || true
name="music: the playlist moves to the next module at the first one's end, and sound plays"
check python3 - "$work/music/music.json" <<'JUDGE'
import json, sys
music = json.load(open(sys.argv[1]))
positions, levels = music['positions'], music['levels']
print('  positions:', ' '.join('%d:%X:%X' % (p['module'], p['order'], p['row']) for p in positions))
print('  level before the move %.4f, after %.4f; moved after %s s' %
      (levels.get('first', 0), levels.get('next', 0), music['secondsToMove']))
modules = [p['module'] for p in positions]
first, last = positions[0], positions[-1]
assert first['module'] == 0 and first['order'] == 0, 'the first module did not start'
assert modules == sorted(modules) and last['module'] == 1, \
    'the playlist did not move from the first module to the second'
assert (last['order'], last['row']) > (0, 0), 'the second module did not play on'
Silence = 0.001
assert levels.get('first', 0) > Silence and levels.get('next', 0) > Silence, 'silence'
JUDGE

# 5. Full screen from the page's button.
node "$driver" full "$page" "$work/full" | grep -v 'WARNING' || true
name="full screen: the page's button makes the page full screen, the picture fits it"
check python3 - "$work/full/full.json" <<'JUDGE'
import json, sys
full = json.load(open(sys.argv[1]))
(width, height), (cw, ch) = full['window'], full['canvas']
print('  window %dx%d before, %dx%d after; canvas %gx%g' % (*full['windowBefore'], width, height,
                                                          cw, ch))
assert full['fullScreen'] and full['button'] == 'none', 'not full screen'
assert full['window'] == full['screen'], 'the window does not cover the screen'
assert abs(cw * 3 - ch * 4) <= 4 and (abs(cw - width) <= 1 or abs(ch - height) <= 1), \
    'the canvas is not fitted to the window'
before, after = full['before'], full['after']
assert after['screen_name'] == 'MainMenu' and after['last_action'] == before['last_action'], \
    'the viewer took the click'
JUDGE

exit $failed
