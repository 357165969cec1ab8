#!/usr/bin/env bash
# Run by scripts/windows on a virtual X display: the Windows tests under Wine
# from the unzipped folder, then the real window, whose screenshot is saved.
#   windows-check.sh FOLDER SCREENSHOT
set -uo pipefail
# find_window NAME: the first visible window of that name.
source "$(dirname "$0")/find-window.sh"
run="$1"
shot="$2"
cd "$run"
wineboot --init >/dev/null 2>&1
wineserver -w
# A window manager for the tests too, as Windows has its own: without one,
# Wine's windows wait long for the activation the tests ask for.
openbox >/dev/null 2>&1 &
wm=$!
sleep 1

failed=0
for test in tst_*.exe; do
    log="$run/${test%.exe}.log"
    # Wine does not pass a console program's output through a pipe: the
    # results go to a file.
    LANG=C.UTF-8 wine "./$test" -o "${test%.exe}.log,txt" >/dev/null 2>&1
    status=$?
    totals=$(tr -d '\r' <"$log" | grep -E '^Totals:' | tail -n 1)
    if [ "$status" -eq 0 ]; then
        echo "   PASS $test: $totals"
    else
        echo "   FAIL $test (status $status): $totals"
        tr -d '\r' <"$log" | grep -E '^(FAIL!|   Loc|   Actual|   Expected)' | head -n 20 | sed 's/^/      /'
        failed=1
    fi
done

# Saving onto a full drive and a read-only one: the small file systems of
# tests/disk_test.sh, mounted in a mount namespace of their own and given to
# Wine as the drive S:, with a Wine server started inside the namespace (the
# server opens the files for the programs).
wineserver -k 2>/dev/null
wineserver -w
SELVORIN_WINE_DRIVE="$WINEPREFIX/dosdevices/s:" "$(dirname "$0")/../tests/disk_test.sh" bash -c '
    ln -sfn "$SELVORIN_DISKS" "$SELVORIN_WINE_DRIVE"
    status=0
    for run in "tst_wholefile.exe failuresKeepTheOldFile streamNotCommittedLeavesNoTrace" \
               "tst_sheet.exe failedExportKeepsTheOldFile settingsOnAFullDisk" \
               "tst_book.exe bookOnAFullDisk" \
               "tst_schedulexlsx.exe saveOnAFullDisk"; do
        set -- $run
        log="${1%.exe}-drives.log"
        SELVORIN_DISKS=S:/ LANG=C.UTF-8 wine "./$1" -o "$log,txt" "${@:2}" >/dev/null 2>&1 || status=1
        totals=$(tr -d "\r" <"$log" | grep -E "^Totals:" | tail -n 1)
        echo "   $1 on a full and a read-only drive: $totals"
        tr -d "\r" <"$log" | grep -E "^(FAIL!|SKIP|   Loc|   Actual|   Expected)" | head -n 20 | sed "s/^/      /"
    done
    wineserver -k 2>/dev/null
    rm -f "$SELVORIN_WINE_DRIVE"
    exit $status'
case $? in
0) ;;
77) echo "   the full and the read-only drive: not tried (no mount namespace here)" ;;
*) failed=1 ;;
esac

# The sheet that tst_sheet exported under Wine, read back with a PDF
# reader's tools: its text, and the font it carries.
if [ -f sheet.pdf ] && pdftotext sheet.pdf - | grep -q '地基承载力设计值计算书' &&
    pdftotext sheet.pdf - | grep -q '208.0 kPa' && pdffonts sheet.pdf | grep -q 'CID TrueType.*yes'; then
    echo "   the sheet exported under Wine reads back: $(pdfinfo sheet.pdf | grep -E '^(Pages|Page size)' | tr -s ' ' | tr '\n' ' ')"
else
    echo "   FAIL: the sheet exported under Wine (sheet.pdf) does not read back"
    failed=1
fi

# The calculation book that tst_book exported under Wine (12 footings), read
# back: its 14 pages, the cover, a footing's page numbered as a page of the
# book, and its outline.
book_text() { pdftotext -layout -f "$1" -l "$1" book-12.pdf - 2>/dev/null | tr -s ' '; }
book_outline() {
    qpdf --json book-12.pdf | python3 -c 'import json, sys
print(" ".join(o["title"] for o in json.load(sys.stdin)["outlines"]))'
}
if [ -f book-12.pdf ] && [ "$(pdfinfo book-12.pdf | sed -n 's/^Pages: *//p')" = 14 ] &&
    book_text 1 | grep -q '（基础汇总）' && book_text 3 | grep -q '基础编号：J-1' &&
    book_text 3 | grep -q '第 3 页 共 14 页' && book_text 14 | grep -q '基础编号：J-12' &&
    [ "$(book_outline)" = "封面 汇总表 J-1 J-2 J-3 J-4 J-5 J-6 J-7 J-8 J-9 J-10 J-11 J-12" ]; then
    echo "   the book exported under Wine reads back: $(pdfinfo book-12.pdf | grep -E '^(Pages|Subject)' | tr -s ' ' | tr '\n' ' ')outline: $(book_outline)"
else
    echo "   FAIL: the book exported under Wine (book-12.pdf) does not read back"
    failed=1
fi

# The schedule's workbook that tst_schedulexlsx wrote under Wine, read by
# LibreOffice Calc here as that test has it read its own: the cells of
# tests/data/schedule-xlsx.csv.
office=$(mktemp -d)
if [ -f schedule.xlsx ] && HOME="$office" soffice --headless --convert-to \
    'csv:Text - txt - csv (StarCalc):44,34,76,1,,0,true,false,true,true' --outdir "$office" schedule.xlsx \
    >/dev/null 2>&1 && cmp -s "$office/schedule.csv" "$(dirname "$0")/../tests/data/schedule-xlsx.csv"; then
    echo "   the schedule's workbook written under Wine reads back in LibreOffice Calc: the cells expected"
else
    echo "   FAIL: the schedule's workbook written under Wine (schedule.xlsx) does not read back as expected"
    [ -f "$office/schedule.csv" ] &&
        diff "$(dirname "$0")/../tests/data/schedule-xlsx.csv" "$office/schedule.csv" | head -n 20 | sed 's/^/      /'
    failed=1
fi
rm -rf "$office"

# The real window, on Qt's Windows platform, under the window manager.
wine ./selvorin.exe >"$run/selvorin.log" 2>&1 &
disown
window=$(find_window '^Selvorin$')
if [ -z "$window" ]; then
    echo "   FAIL: the window of selvorin.exe did not show"
    failed=1
else
    sleep 3
    frame=$(xwininfo -id "$window" -tree | sed -n 's/^  Parent window id: \(0x[0-9a-f]*\).*/\1/p')
    xwd -silent -id "${frame:-$window}" | xwdtopnm 2>/dev/null | pnmtopng >"$shot"
    echo "   the window of selvorin.exe: $(xwininfo -id "$window" | sed -n 's/.*-geometry //p'), saved to $shot"
    xdotool windowclose "$window" 2>/dev/null || true
fi
wineserver -k 2>/dev/null
kill "$wm" 2>/dev/null
exit "$failed"
