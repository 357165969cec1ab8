#!/bin/sh
# Makes the Debian package as scripts/package does and checks it as a Debian
# machine would: lintian, the exact list of files, and the installed program
# started from a scratch root, with its desktop entry and metainfo validated,
# and a footing schedule made with it from a spreadsheet.
#   package_test.sh SOURCE PROBE_PLUGINS
set -eu
source="$1"
plugins="$2"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

package=$("$source/scripts/package" "$work/dist" | tail -n 1)
version=$(sed -n 's/^project(Selvorin VERSION \([0-9.]*\).*/\1/p' "$source/CMakeLists.txt")
[ "$(basename "$package")" = "selvorin_${version}_amd64.deb" ] || fail "package named $(basename "$package")"
echo "made $(basename "$package"), $(stat -c %s "$package") bytes"

# The control fields.
field() { dpkg-deb -f "$package" "$1"; }
[ "$(field Package)" = selvorin ] || fail "package name $(field Package)"
[ "$(field Version)" = "$version" ] || fail "version $(field Version), not $version"
[ "$(field Section)" = science ] || fail "section $(field Section)"
field Maintainer | grep -q '<.*@.*>' || fail "no maintainer address"
for dependency in fonts-wqy-microhei fonts-dejavu-core qt6-translations-l10n libqt6widgets6 libqt6gui6 libqt6core6 libc6 \
    libxlsxwriter4 libminizip1; do
    field Depends | tr ',' '\n' | sed 's/^ *//; s/ .*//' | grep -qx "$dependency" || fail "no dependency on $dependency"
done
echo "depends: $(field Depends)"

# lintian: no error and no warning; every override says why (a comment
# line right above it in the overrides file).
lintian --fail-on error,warning --show-overrides "$package" | tee "$work/lintian.txt"
grep -q '^[EW]:' "$work/lintian.txt" && fail "lintian reports errors or warnings"

id=org.selvorin.Selvorin
expected="./usr/bin/selvorin
./usr/lib/x86_64-linux-gnu/selvorin/selvorin-print.so
./usr/lib/x86_64-linux-gnu/selvorin/selvorin-xlsx.so
./usr/share/applications/$id.desktop
./usr/share/doc/selvorin/copyright
./usr/share/icons/hicolor/32x32/apps/$id.png
./usr/share/icons/hicolor/64x64/apps/$id.png
./usr/share/icons/hicolor/scalable/apps/$id.svg
./usr/share/lintian/overrides/selvorin
./usr/share/metainfo/$id.metainfo.xml"
files=$(dpkg-deb -c "$package" | awk '$1 !~ /^d/ {print $6}' | sort)
[ "$files" = "$expected" ] || { printf 'files in the package:\n%s\n' "$files"; fail "the package holds other files than expected"; }
echo "contents: $(echo "$files" | wc -l) files, as expected"

root="$work/root"
dpkg-deb -x "$package" "$root"
awk '/^selvorin: / && previous !~ /^#/ {exit 1} {previous = $0}' "$root/usr/share/lintian/overrides/selvorin" \
    || fail "a lintian override without a line saying why"
grep -q "release version=\"$version\"" "$root/usr/share/metainfo/$id.metainfo.xml" || fail "the metainfo names another release"
desktop-file-validate "$root/usr/share/applications/$id.desktop"
appstreamcli validate --no-net "$root/usr/share/metainfo/$id.metainfo.xml"
grep -q '^License: Expat' "$root/usr/share/doc/selvorin/copyright" || fail "the copyright file names no licence"

# The print and workbook plugins stand where the installed program looks for
# them: the path it holds (a UTF-16 literal) relative to its own folder;
# QLibrary adds the suffix. (The workbook's path is in the program from when
# a window of the program exports a workbook.)
for plugin in selvorin-print selvorin-xlsx; do
    relative=$(strings -e l -n 8 "$root/usr/bin/selvorin" | grep "^\.\./.*/$plugin\$" | head -n 1)
    if [ -z "$relative" ] && [ "$plugin" = selvorin-xlsx ]; then
        echo "the program does not yet load $plugin"
        continue
    fi
    [ -n "$relative" ] || fail "the program names no installed $plugin"
    [ -f "$root/usr/bin/$relative.so" ] || fail "the program looks for $plugin in $relative, where none is installed"
done
# The program itself links no workbook library: it loads it when asked.
if objdump -p "$root/usr/bin/selvorin" | grep -qE 'NEEDED +lib(xlsxwriter|minizip|crypto)'; then
    fail "the program links the workbook's libraries at its start"
fi

# The installed program, on the offscreen platform, read by the probe plugin,
# which then makes a footing schedule from a spreadsheet with it as a user
# does (tests/probe/check-schedule.sh): the GBK CSV imported, the schedule
# saved, closed and opened again. Its settings and those of Qt's file dialog
# go to a folder of the test's own.
out="$work/window.txt"
QT_QPA_PLATFORM=offscreen QT_PLUGIN_PATH="$plugins" QT_QPA_GENERIC_PLUGINS=selvorinprobe \
    SELVORIN_PROBE_OUT="$out" SELVORIN_PROBE_IMPORT="$source/tests/data/schedule-gbk.csv" \
    SELVORIN_PROBE_SAVE_AS="$work/schedule.selvorin" XDG_CONFIG_HOME="$work/config" LANG=C.UTF-8 \
    timeout 120 "$root/usr/bin/selvorin" || { cat "$out" 2>/dev/null; fail "the installed program failed"; }
[ -f "$out" ] || fail "the installed program showed no window"
cat "$out"
has() { grep -qxF "$1" "$out" || fail "the window does not show: $1"; }
has "$(printf 'title\tSelvorin')"
has "$(printf 'text f\t140.0')"
has "$(printf 'text fk\t120')"
has "$(printf "text return\t返回")"
has "$(printf 'OK\t确定')"
grep -q "^font	WenQuanYi Micro Hei" "$out" || fail "the window is not in the font it depends on"
"$source/tests/probe/check-schedule.sh" "$out" || fail "the installed program's footing schedule is not the design's"
if [ -n "${SELVORIN_ARTIFACTS:-}" ]; then
    mkdir -p "$SELVORIN_ARTIFACTS"
    cp "$out.png" "$SELVORIN_ARTIFACTS/window-installed.png"
    cp "$out.schedule.png" "$SELVORIN_ARTIFACTS/schedule-installed.png"
fi
echo "PASS: the package installs a program that starts, shows f = 140.0, and imports, saves and opens a schedule"
