#!/bin/sh
# The window's frame, title bar included, is centred on the screen to within a
# pixel from the moment it shows, and stays there: under a real window manager
# (openbox), or with --bare on an X display with none. The program is started
# STARTS times (default 1) on the one display; every start is checked, and
# the test fails when any was not centred.
#
# Usage, as CTest runs it:
#   with_display.sh window_manager_test.sh PROGRAM [STARTS] [--bare]
set -eu
program="$1"
starts="${2:-1}"
manager=openbox
[ "${3:-}" = "--bare" ] && manager=

fail() { echo "FAIL: $*"; exit 1; }

# Polls for a condition, every 20 ms, for at most 20 s.
wait_until() {
    what="$1"
    shift
    i=0
    until "$@" >/dev/null 2>&1; do
        i=$((i + 1))
        [ "$i" -lt 1000 ] || fail "timed out waiting for $what"
        sleep 0.02
    done
}

app=
wm=
trap 'kill $app $wm 2>/dev/null || true' EXIT
if [ -n "$manager" ]; then
    openbox >/dev/null 2>&1 &
    wm=$!
    # The window manager is up once it has named itself on the root window.
    wait_until "openbox to start" sh -c 'xprop -root _NET_SUPPORTING_WM_CHECK | grep -q "window id"'
fi
screen=$(xwininfo -root | sed -n 's/.*-geometry \([0-9]*\)x\([0-9]*\).*/\1 \2/p')

# The frame: the client's place on the root window widened by the extents the
# window manager tells (none without one). Printed as twice its centre, to
# stay in whole numbers, and the client's geometry.
frame() {
    info=$(xwininfo -id "$window")
    x=$(echo "$info" | sed -n 's/.*Absolute upper-left X: *//p')
    y=$(echo "$info" | sed -n 's/.*Absolute upper-left Y: *//p')
    w=$(echo "$info" | sed -n 's/.*Width: *//p')
    h=$(echo "$info" | sed -n 's/.*Height: *//p')
    left=0 right=0 top=0 bottom=0
    if [ -n "$manager" ]; then
        set -- $(xprop -id "$window" _NET_FRAME_EXTENTS | sed 's/.*= *//; s/,/ /g')
        left=$1 right=$2 top=$3 bottom=$4
    fi
    echo "$((2 * (x - left) + w + left + right)) $((2 * (y - top) + h + top + bottom)) ${w}x${h}+$x+$y extents $left,$right,$top,$bottom"
}
active() { [ "$(xdotool getactivewindow)" = "$window" ]; }

centred=0
n=0
while [ "$n" -lt "$starts" ]; do
    n=$((n + 1))
    QT_QPA_PLATFORM=xcb LANG=C.UTF-8 "$program" &
    app=$!
    # The moment the window shows (its frame mapped), and once the window
    # manager has handed it the focus, the last step of taking a new window.
    wait_until "start $n: the window to show" xdotool search --onlyvisible --name '^Selvorin$'
    window=$(xdotool search --onlyvisible --name '^Selvorin$' | head -n 1)
    if [ -n "$manager" ]; then
        wait_until "the frame extents" sh -c "xprop -id $window _NET_FRAME_EXTENTS | grep -q ="
        first=$(frame)
        wait_until "the window to be active" active
    else
        first=$(frame)
    fi
    second=$(frame)
    set -- $second $screen
    dx=$(($1 - $6))
    dy=$(($2 - $7))
    echo "start $n: client $3, frame $4 $5, screen $6x$7: frame centre off by ($dx/2, $dy/2) px"
    if [ "$first" != "$second" ]; then
        echo "FAIL: start $n: the window moved after it showed: $first, then $second"
    elif [ "$dx" -lt -2 ] || [ "$dx" -gt 2 ] || [ "$dy" -lt -2 ] || [ "$dy" -gt 2 ]; then
        echo "FAIL: start $n: the frame is not centred on the screen"
    else
        centred=$((centred + 1))
    fi
    kill "$app"
    wait "$app" 2>/dev/null || true
    app=
done
echo "$centred starts of $starts centred within a pixel (${manager:-no window manager})"
[ "$centred" -eq "$starts" ] || exit 1
echo PASS
