#!/bin/sh
# What the probe wrote of the footing schedule an installed program made
# from tests/data/schedule-gbk.csv (SELVORIN_PROBE_IMPORT): imported through
# Qt's file dialog, saved, closed and opened again. The package test and the
# Windows install check both read it with this.
#
# The rows are the design's, worked by hand (tst_schedulewindow's
# importedFromASpreadsheet): J-1, kind 6 under GB7-89 with b 4 and d 2,
# 173.4; J-2, kind 7 under DB21-907-96, b below 3 m taken as 3 m and d at
# its dMin, 180.0; J-10, kind 9 under GB7-89, 200 + 4.4·19·(1.2 − 0.5) =
# 258.52.
#   check-schedule.sh PROBE_OUT
set -u
out=$(tr -d '\r' <"$1" 2>/dev/null)
failed=0
fail() {
    echo "   FAIL: $*"
    failed=1
}
has() { printf '%s\n' "$out" | grep -qxF "$1" || fail "${2:-the probe did not write: $1}"; }

reason=$(printf '%s\n' "$out" | sed -n 's/^failed\t//p')
[ -z "$reason" ] || fail "the probe stopped: $reason"
printf '%s\n' "$out" | grep '^message	' | while IFS= read -r line; do
    echo "   FAIL: the program showed a notice: $line"
done
printf '%s\n' "$out" | grep -q '^message	' && failed=1
has "$(printf 'imported\t3')" "the CSV was not imported as 3 footings: $(printf '%s\n' "$out" | grep '^imported')"
has "$(printf 'saved start\t<?xml version="1.0" encoding="UTF-8"?>')" \
    "the saved file does not start as XML: $(printf '%s\n' "$out" | grep '^saved start')"
has "$(printf 'saved\tselvorin-schedule\t3')" \
    "the saved file is not a schedule of 3 footings: $(printf '%s\n' "$out" | grep '^saved	')"
rows=$(printf '%s\n' "$out" | grep '^row	')
expected=$(printf 'row\tJ-1\t173.4\nrow\tJ-2\t180.0\tb<3 m，按 3 m 取值\nrow\tJ-10\t258.5')
if [ "$rows" != "$expected" ]; then
    fail "the schedule opened again shows other rows than the design's:"
    printf '%s\n' "$rows" | sed 's/^/      got:      /'
    printf '%s\n' "$expected" | sed 's/^/      expected: /'
fi
has "done" "the probe did not finish"
if [ "$failed" -ne 0 ]; then
    echo "   the probe wrote:"
    printf '%s\n' "$out" | grep -v '^text ' | sed 's/^/      /'
    exit 1
fi
echo "   the schedule: the GBK CSV imported ($(printf '%s\n' "$out" | sed -n 's/^imported\t//p') footings)," \
    "saved as a selvorin-schedule and opened again ($(printf '%s\n' "$out" | sed -n 's/^schedule\t//p')):" \
    "$(printf '%s\n' "$rows" | cut -f2,3 | tr '\t\n' ' ;' | sed 's/;$//; s/;/, /g')"
