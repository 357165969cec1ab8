#!/bin/sh
# Runs a command on the X display of the environment under a window manager
# (openbox), as a desktop has one: windows are activated when they ask, and
# the primary selection of X11 is there for a middle click to paste.
#   with_display.sh with_window_manager.sh COMMAND [ARGUMENTS...]
set -eu
openbox >/dev/null 2>&1 &
wm=$!
trap 'kill "$wm" 2>/dev/null || true' EXIT
# The window manager is up once it has named itself on the root window.
i=0
until xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id"; do
    i=$((i + 1))
    [ "$i" -lt 1000 ] || { echo "openbox did not start" >&2; exit 1; }
    sleep 0.02
done
"$@"
