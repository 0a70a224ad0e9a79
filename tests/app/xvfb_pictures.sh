#!/usr/bin/env bash
# Takes the pictures of the GUI tests in a real X server: starts Xvfb, runs the GUI test
# program on the xcb platform with VELTRAND_SCREENSHOTS set, and leaves the pictures (PNG)
# in the folder given. Run by hand to look at the windows as users see them; the tests'
# own results are printed as usual.
#
#   xvfb_pictures.sh APP_TESTS SHOTS_FOLDER [GTEST_FILTER]
set -euo pipefail
program=$1 shots=$2 filter=${3:-*}
mkdir -p "$shots"
work=$(mktemp -d /tmp/veltrand-pictures.XXXXXX)
xpid=""
cleanup() {
  [ -n "$xpid" ] && kill "$xpid" 2>/dev/null && wait "$xpid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

Xvfb -displayfd 3 -screen 0 1600x1200x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xpid=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || { echo "Xvfb did not start"; cat "$work/xvfb.log"; exit 1; }
export DISPLAY=":$(cat "$work/display")"

status=0
VELTRAND_GUI_PLATFORM=xcb QT_QPA_PLATFORM=xcb VELTRAND_SCREENSHOTS="$(cd "$shots" && pwd)" \
  "$program" --gtest_filter="$filter" || status=$?
echo "pictures: $(find "$shots" -name '*.png' | wc -l) in $shots"
exit "$status"
