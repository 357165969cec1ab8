#!/bin/sh
# The window under a real window manager (openbox on a virtual X display):
# its frame, title bar included, is centred on the screen to within a pixel,
# and stays there.
#
# Usage, as CTest runs it:  xvfb-run -a -s "-screen 0 1024x768x24" window_manager_test.sh PROGRAM
set -eu
program="$1"

openbox >/dev/null 2>&1 &
wm=$!
# The window manager is up once it has named itself on the root window.
i=0
until xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id"; do
    i=$((i + 1)); [ "$i" -lt 100 ] || { echo "FAIL: openbox did not start"; exit 1; }
    sleep 0.1
done

QT_QPA_PLATFORM=xcb LANG=C.UTF-8 "$program" &
app=$!
trap 'kill $app $wm 2>/dev/null || true' EXIT
window=$(timeout 20 xdotool search --sync --onlyvisible --name '^Selvorin$' | head -n 1)

# The frame: the client's place on the root window widened by the extents
# that the window manager tells.
frame_centre() {
    info=$(xwininfo -id "$window")
    x=$(echo "$info" | sed -n 's/.*Absolute upper-left X: *//p')
    y=$(echo "$info" | sed -n 's/.*Absolute upper-left Y: *//p')
    w=$(echo "$info" | sed -n 's/.*Width: *//p')
    h=$(echo "$info" | sed -n 's/.*Height: *//p')
    set -- $(xprop -id "$window" _NET_FRAME_EXTENTS | sed 's/.*= *//; s/,/ /g')
    left=$1 right=$2 top=$3 bottom=$4
    # Twice the centre, to stay in whole numbers.
    echo "$((2 * (x - left) + w + left + right)) $((2 * (y - top) + h + top + bottom)) ${w}x${h}+$x+$y extents $left,$right,$top,$bottom"
}

sleep 0.5
first=$(frame_centre)
sleep 1
second=$(frame_centre)
screen=$(xwininfo -root | sed -n 's/.*-geometry \([0-9]*\)x\([0-9]*\).*/\1 \2/p')
set -- $second $screen
dx=$(($1 - $6)); dy=$(($2 - $7))
echo "client $3, frame $4 $5, screen $6x$7: frame centre off by ($dx/2, $dy/2) px"
[ "$first" = "$second" ] || { echo "FAIL: the window moved after it was shown: $first, then $second"; exit 1; }
[ "$dx" -ge -2 ] && [ "$dx" -le 2 ] && [ "$dy" -ge -2 ] && [ "$dy" -le 2 ] ||
    { echo "FAIL: the frame is not centred on the screen"; exit 1; }
echo "PASS"
