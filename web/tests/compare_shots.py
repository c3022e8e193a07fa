#!/usr/bin/env python3
"""Compares the browser's screenshots of a scripted run with the desktop's of the same run.

    compare_shots.py DESKTOP_FOLDER BROWSER_FOLDER

Every PNG of the desktop folder must have its namesake in the browser folder, of the same
size, with at least 99.5 % of its pixels equal and no colour channel of any pixel off by
more than 4 (WebGL's rounding); the scripts' state lines (state.txt) must be identical.
Prints one line per picture; exits 1 when any check fails.

Colour only: a shot is the picture as shown. The desktop's shots also carry the alpha its
back buffer happens to hold after blending, which no display shows; the page's canvas is
opaque (a canvas with alpha would be blended with the page), so its alpha reads 255.
"""
import pathlib
import subprocess
import sys

EQUAL_SHARE = 0.995
MAX_CHANNEL_DIFFERENCE = 4


def pixels(path):
    """The picture's size and its RGBA bytes, as ImageMagick decodes it."""
    size = subprocess.run(["identify", "-format", "%w %h", str(path)], check=True,
                          capture_output=True, text=True).stdout.split()
    data = subprocess.run(["convert", str(path), "-depth", "8", "rgba:-"], check=True,
                          capture_output=True).stdout
    return (int(size[0]), int(size[1])), data


def compare(desktop, browser):
    """(share of pixels of equal colour, largest colour channel difference), or None when the
    sizes differ."""
    size_a, a = pixels(desktop)
    size_b, b = pixels(browser)
    if size_a != size_b or len(a) != len(b):
        return None
    count = len(a) // 4
    equal = 0
    largest = 0
    for i in range(0, len(a), 4):
        if a[i:i + 3] == b[i:i + 3]:
            equal += 1
            continue
        largest = max(largest, *(abs(a[i + k] - b[i + k]) for k in range(3)))
    return equal / count, largest


def main():
    desktop_folder, browser_folder = map(pathlib.Path, sys.argv[1:3])
    failed = False
    shots = sorted(desktop_folder.glob("*.png"))
    if not shots:
        print("no desktop screenshots in", desktop_folder)
        return 1
    for shot in shots:
        other = browser_folder / shot.name
        if not other.exists():
            print(f"{shot.name}: the browser wrote no such screenshot")
            failed = True
            continue
        result = compare(shot, other)
        if result is None:
            print(f"{shot.name}: the sizes differ")
            failed = True
            continue
        share, largest = result
        ok = share >= EQUAL_SHARE and largest <= MAX_CHANNEL_DIFFERENCE
        failed |= not ok
        print(f"{shot.name}: {share * 100:.3f} % of pixels equal, largest channel difference "
              f"{largest}{'' if ok else '  FAILED'}")
    states = [(folder / "state.txt").read_text() if (folder / "state.txt").exists() else None
              for folder in (desktop_folder, browser_folder)]
    if states[0] != states[1]:
        print("state lines differ:")
        print("desktop:", states[0])
        print("browser:", states[1])
        failed = True
    else:
        print(f"state lines identical ({len((states[0] or '').splitlines())} lines)")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
