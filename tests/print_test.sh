#!/bin/sh
# Printing the calculation sheet and book through a real print system: a
# CUPS server of the test's own (its own folder and socket, nothing of the
# machine's changed) with one PDF printer, whose file: device keeps what the
# printer got. tst_sheet prints from f's context menu through Qt's print
# dialog and reads the printed page back; tst_book prints pages of a book.
#   print_test.sh TST_SHEET [TST_BOOK]
set -eu
test_program="$1"
book_program="${2:-}"
if [ "$(id -u)" -ne 0 ]; then
    echo "the CUPS server of this test runs as root"
    exit 77
fi
dir=$(mktemp -d)
server=
# The server is gone, its last writes made, before its folder is removed.
cleanup() {
    status=$?
    if [ -n "$server" ]; then
        kill "$server" 2>/dev/null || true
        wait "$server" 2>/dev/null || true
    fi
    rm -rf "$dir"
    exit "$status"
}
trap cleanup EXIT
mkdir -p "$dir/spool" "$dir/tmp" "$dir/cache" "$dir/state" "$dir/ppd" "$dir/out"
chmod 1777 "$dir/out" "$dir/tmp"
cat >"$dir/cupsd.conf" <<CONF
Listen $dir/cups.sock
LogLevel info
WebInterface No
Browsing No
Printcap $dir/printcap
<Location />
  Order allow,deny
  Allow all
</Location>
CONF
cat >"$dir/cups-files.conf" <<CONF
ServerRoot $dir
RequestRoot $dir/spool
TempDir $dir/tmp
CacheDir $dir/cache
StateDir $dir/state
ErrorLog $dir/error_log
AccessLog $dir/access_log
PageLog $dir/page_log
ServerBin /usr/lib/cups
DataDir /usr/share/cups
FileDevice Yes
CONF
cupsd -f -c "$dir/cupsd.conf" -s "$dir/cups-files.conf" &
server=$!
i=0
until [ -S "$dir/cups.sock" ]; do
    i=$((i + 1))
    [ "$i" -lt 500 ] || { echo "cupsd did not start"; cat "$dir/error_log" 2>/dev/null; exit 1; }
    sleep 0.02
done
CUPS_SERVER="$dir/cups.sock"
export CUPS_SERVER
lpadmin -p Sheets -v "file://$dir/out/printed.pdf" -P "$(dirname "$0")/print/pdf-file.ppd" -E 2>/dev/null
lpadmin -d Sheets
SELVORIN_PRINTED="$dir/out/printed.pdf" QT_QPA_PLATFORM=offscreen LANG=C.UTF-8 "$test_program" printThroughCups printedNamesWhole ||
    { tail -20 "$dir/error_log"; exit 1; }
if [ -n "$book_program" ]; then
    rm -f "$dir/out/printed.pdf"
    SELVORIN_PRINTED="$dir/out/printed.pdf" QT_QPA_PLATFORM=offscreen LANG=C.UTF-8 "$book_program" printThroughCups printProgressCountsTheRange ||
        { tail -20 "$dir/error_log"; exit 1; }
fi
