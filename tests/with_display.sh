#!/bin/sh
# Runs a command on a virtual X display of its own, 1024 x 768 at 24 bits.
# Xvfb chooses a free display number itself and reports it when it is ready
# (-displayfd), so that any number of these may run at once; xvfb-run -a
# guesses a number from the lock files and two runs starting together can
# take the same one. The server does not reset when its last client goes
# (-noreset): a program started again right then would find no display.
#   with_display.sh COMMAND [ARGUMENTS...]
set -eu
number=$(mktemp)
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset 3>"$number" 2>/dev/null &
server=$!
trap 'kill "$server" 2>/dev/null || true; rm -f "$number"' EXIT
i=0
until [ -s "$number" ]; do
    kill -0 "$server" 2>/dev/null || { echo "Xvfb did not start" >&2; exit 1; }
    i=$((i + 1))
    [ "$i" -lt 1000 ] || { echo "Xvfb did not report its display" >&2; exit 1; }
    sleep 0.02
done
DISPLAY=":$(cat "$number")"
export DISPLAY
"$@"
