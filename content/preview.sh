#!/usr/bin/env bash
# Composes screens of the viewer from a pack's images, the way the viewer places them, into
# PNG files (for the README and for looking at a pack without starting the viewer).
#
#   content/preview.sh ZYT PACK_DIR OUT_DIR
#
# ZYT is the built `zyt` tool, PACK_DIR holds iface.dat and varoroz1.rar. Needs ImageMagick.
# Writes main.png (the main menu, ABOUT lit), about.png (the about page at the top of its
# text, the down arrow lit) and pictures.png (the gallery, a thumbnail under the cursor).
set -euo pipefail
zyt=$1 pack=$2 out=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$out"

# png NAME [keyed]: the entry as a PNG, black made transparent when keyed.
png() {
  local key=()
  [[ ${2:-} == keyed ]] && key=(--key 0,0,0)
  local file="$work/${1//[^A-Za-z0-9_.]/_}"
  "$zyt" tga "$pack/iface.dat:$1" "${key[@]}" -o "${file%.tga}.png" >/dev/null
  echo "${file%.tga}.png"
}

# place IMAGE X Y: composite args putting IMAGE with its lower-left corner at screen (X, Y).
place() {
  local h
  h=$(identify -format %h "$1")
  echo "$1" -geometry "+$2+$((600 - $3 - h))" -composite
}

cursor() {  # the cursor and its shadow with the cursor point at (X, Y)
  local h
  h=$(identify -format %h "$(png cursor.tga)")
  # The viewer turns the shadow image's darkness into the opacity of black.
  convert "$(png shadow.tga)" -colorspace gray -negate -background black -alpha shape \
    "$work/shadow_a.png"
  echo $(place "$work/shadow_a.png" $(($1 - 6)) $(($2 - h + 13))) $(place "$(png cursor.tga)" "$1" $(($2 - h)))
}

convert "$(png main.tga)" \
  $(place "$(png about_h.tga keyed)" 245 315) $(place "$(png pic_n.tga keyed)" 245 270) \
  $(place "$(png mus_n.tga keyed)" 245 225) $(place "$(png info_n.tga keyed)" 545 285) \
  $(place "$(png help_n.tga keyed)" 545 253) $(place "$(png exit_n.tga keyed)" 545 220) \
  $(place "$(png cmntabout.tga keyed)" 170 130) $(cursor 330 327) "$out/main.png"

convert "$(png txtabout.tga keyed)" -gravity North -crop 327x255+0+0 +repage "$work/window.png"
convert "$(png about.tga)" $(place "$work/window.png" 165 200) \
  $(place "$(png back_n.tga keyed)" 545 315) $(place "$(png info_n.tga keyed)" 545 285) \
  $(place "$(png help_n.tga keyed)" 545 253) $(place "$(png exit_n.tga keyed)" 545 220) \
  $(place "$(png scroll_up_off.tga keyed)" 500 429) $(place "$(png scroll_mid.tga keyed)" 500 400) \
  $(place "$(png scroll_dn_on.tga keyed)" 500 381) $(place "$(png cmntdown.tga keyed)" 170 130) \
  $(cursor 510 392) "$out/about.png"

thumbs=()
mapfile -t names < <("$zyt" list "$pack/iface.dat" | awk '{ $1=$2=$3=$4=$5=$6=""; sub(/^ +/, ""); print }' | grep '^tn_')
for k in 0 1 2 3 4 5 6 7 8; do
  thumbs+=($(place "$(png "${names[$k]}")" $((170 + (k % 3) * 110)) $((375 - (k / 3) * 85))))
done
convert "$(png pictures.tga)" "${thumbs[@]}" \
  $(place "$(png back_n.tga keyed)" 545 315) $(place "$(png info_n.tga keyed)" 545 285) \
  $(place "$(png help_n.tga keyed)" 545 253) $(place "$(png exit_n.tga keyed)" 545 220) \
  $(place "$(png scroll_up_off.tga keyed)" 500 429) $(place "$(png scroll_mid.tga keyed)" 500 400) \
  $(place "$(png scroll_dn_off.tga keyed)" 500 381) $(place "$(png cmntmandel.tga keyed)" 170 130) \
  $(cursor 230 420) "$out/pictures.png"
