#!/usr/bin/env bash
# Starts the desktop program with a model in a real X server (Xvfb), takes a screenshot and
# checks that the window shows the model: its title names the model file, and the diagram
# area below the toolbars holds drawing (many dark pixels on the white background).
#
#   xvfb_screenshot_test.sh VELTRAND MODEL SHOTS_FOLDER
set -euo pipefail
program=$1 model=$2 shots=$3
mkdir -p "$shots"
work=$(mktemp -d /tmp/veltrand-xvfb.XXXXXX)
xpid="" apid=""
cleanup() {
  [ -n "$apid" ] && kill "$apid" 2>/dev/null && wait "$apid" 2>/dev/null || true
  [ -n "$xpid" ] && kill "$xpid" 2>/dev/null && wait "$xpid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xpid=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || { echo "Xvfb did not start"; cat "$work/xvfb.log"; exit 1; }
export DISPLAY=":$(cat "$work/display")"

export VELTRAND_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data" HOME="$work"
# The tip of the day and the gallery window would open over the diagram: the check is of
# the model's window, so both start-up windows are switched off.
mkdir -p "$work/config"
printf '[software\\Morvane\\Veltrand Freeware\\config\\desktop]\nTipOfTheDay=0\nGalleryVisible=0\n' >"$work/config/user.ini"
QT_QPA_PLATFORM=xcb "$program" "$model" >"$work/app.log" 2>&1 &
apid=$!

# Wait for the frame window whose title names the model.
title=""
for _ in $(seq 300); do
  title=$(xwininfo -root -tree | grep -o '"Veltrand - [^"]*"' | head -1 || true)
  [ -n "$title" ] && case "$title" in *"$(basename "$model")"*) break ;; esac
  sleep 0.1
done
echo "window: $title"
case "$title" in
  *"$(basename "$model")"*) ;;
  *) echo "no window titled with the model"; cat "$work/app.log"; exit 1 ;;
esac
# The first paint may come a little after the title: look again until the diagram shows.
dark=0
for _ in $(seq 30); do
  import -window root "$shots/shop.png"
  # The diagram area: below menus and toolbars, left of the scroll bar.
  dark=$(convert "$shots/shop.png" -crop 900x400+20+150 +repage -colorspace Gray \
    -threshold 50% -format '%[fx:int(w*h*(1-mean))]' info:)
  [ "$dark" -gt 2000 ] && break
  sleep 0.3
done
echo "dark pixels in the diagram area: $dark"
[ "$dark" -gt 2000 ] || { echo "the diagram area is empty"; exit 1; }
kill -0 "$apid" || { echo "the program ended"; cat "$work/app.log"; exit 1; }
