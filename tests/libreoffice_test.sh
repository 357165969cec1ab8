#!/bin/sh
# Runs the spreadsheet tests that need LibreOffice Calc, which reads what the
# program exports (CSV, the Excel workbook) and saves it again, headless,
# with a profile of the test's own. Skipped (77) where LibreOffice is not
# installed.
#   libreoffice_test.sh TEST_PROGRAM TEST_FUNCTION...
set -eu
soffice=$(command -v soffice || true)
if [ -z "$soffice" ]; then
    echo "LibreOffice (soffice) is not installed: install libreoffice-calc-nogui"
    exit 77
fi
profile=$(mktemp -d)
trap 'rm -rf "$profile"' EXIT
# A profile of its own, so that no LibreOffice the user runs is disturbed
# and none of its settings change what is read.
SELVORIN_LIBREOFFICE="$soffice" HOME="$profile" "$@"
