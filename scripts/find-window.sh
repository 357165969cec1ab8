# Sourced by the scripts that look for a window on an X display.
# The first visible window of that name, looked for once a second for a
# minute. One search at a time: xdotool stops at the first window that is
# gone before it is asked about (Wine makes and drops windows of its own at
# every start), so a search that fails that way is made again.
find_window() {
    local i window
    for i in $(seq 60); do
        window=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n 1)
        [ -n "$window" ] && { echo "$window"; return 0; }
        sleep 1
    done
    return 1
}
