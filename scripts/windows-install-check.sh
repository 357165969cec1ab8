#!/usr/bin/env bash
# Run by scripts/windows on a virtual X display: the installer under Wine, in
# a Wine prefix of its own, as a user and an administrator use it.
#
#   1. an older version installed silently (/S), then this one over it: one
#      entry in the list of installed programs, with this version, no file
#      of the older one left, the remembered project names kept;
#   2. the Start-menu entry points at the installed program, which shows
#      "140.0" (read by the probe plugin), imports a GBK CSV into a footing
#      schedule, saves it and opens it again (driven by the probe), and is
#      saved as a screenshot when started from that entry;
#   3. the uninstaller, silently: no file (the remembered names included),
#      shortcut or registry key is left, compared with the prefix before the
#      first install.
#
#   windows-install-check.sh PREFIX OLD_SETUP SETUP PROBE_FOLDER SCREENSHOT
set -uo pipefail
# find_window NAME: the first visible window of that name.
source "$(dirname "$0")/find-window.sh"
prefix="$1"
old_setup="$2"
setup="$3"
probe="$4"
shot="$5"
root="$(cd "$(dirname "$0")/.." && pwd)"
# Wine's menu builder, which mirrors a Windows shortcut into the Linux
# desktop's menus in the background and notes it in Wine's own key
# (HKCU\Software\Wine\MenuFiles), is off: whether it had noted and forgotten
# the shortcut by the time the uninstall is checked depended on timing, and
# it writes into the home folder of whoever runs the check.
export WINEPREFIX="$prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
rm -rf "$prefix"
wineboot --init >/dev/null 2>&1
wineserver -w
openbox >/dev/null 2>&1 &
wm=$!
trap 'wineserver -k 2>/dev/null; kill "$wm" 2>/dev/null' EXIT

failed=0
fail() {
    echo "   FAIL: $*"
    failed=1
}
user_dir="$prefix/drive_c/users/$(id -un)"
install_dir="$user_dir/AppData/Local/Programs/Selvorin"
shortcut="$user_dir/AppData/Roaming/Microsoft/Windows/Start Menu/Programs/Selvorin 地基承载力.lnk"
key='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Selvorin'

# What the prefix holds: every file and folder outside Windows' own folder
# (with Wine's own registry files, compared as exports below), and the
# user's registry.
snapshot() {
    (cd "$prefix/drive_c" && find . -path ./windows -prune -o -print | LC_ALL=C sort) >"$1.files"
    export_keys 'HKCU\Software' "$1.all-keys"
    # Less the key where Wine's GDI lists the fonts it found, written the
    # first time any program asks for fonts.
    awk '/^\[/ { wine_fonts = ($0 == "[HKEY_CURRENT_USER\\Software\\Microsoft\\Windows NT\\CurrentVersion\\Fonts]") }
         !wine_fonts' "$1.all-keys" >"$1.keys"
}
# A registry key as text: reg writes UTF-16 with CR LF line ends. (Wine's
# console programs would write Chinese names in the locale's code page.)
export_keys() {
    rm -f "$2.reg"
    wine reg export "$1" "$2.reg" >/dev/null 2>&1
    iconv -f UTF-16 -t UTF-8 <"$2.reg" 2>/dev/null | tr -d '\r' | grep -v '^$' >"$2"
}
# A value of the program's entry in the list of installed programs: a
# string, or a number (dword:hex) in decimal.
value() {
    export_keys "$key" "$prefix.entry"
    local text
    text=$(sed -n "s/^\"$1\"=//p" "$prefix.entry")
    case "$text" in
        dword:*) echo $((16#${text#dword:})) ;;
        *) text=${text#\"}; echo "${text%\"}" ;;
    esac
}

snapshot "$prefix.before"

wine "$old_setup" /S
wineserver -w
[ "$(value DisplayVersion)" = 0.0.9 ] || fail "the older version is not installed (DisplayVersion $(value DisplayVersion))"
[ -f "$install_dir/old-version-only.txt" ] || fail "the older version's own file is not installed"

# The project names the calculation sheet remembers, as the program writes
# them (QSettings' INI file in the user's roaming folder).
settings="$user_dir/AppData/Roaming/Selvorin/Selvorin.ini"
mkdir -p "${settings%/*}"
printf '[sheet]\r\nproject=upgrade\r\nfooting=J-1\r\n' >"$settings"

wine "$setup" /S
wineserver -w
grep -q 'project=upgrade' "$settings" 2>/dev/null || fail "the upgrade lost the remembered project names"
version=$(value DisplayVersion)
[ "$version" = "$VERSION" ] || fail "after the upgrade DisplayVersion is $version, not $VERSION"
[ ! -e "$install_dir/old-version-only.txt" ] || fail "the upgrade left a file of the older version"
[ -f "$install_dir/selvorin.exe" ] || fail "selvorin.exe is not installed"
entries=$(wine reg query 'HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall' 2>/dev/null | tr -d '\r' |
    grep -c 'Uninstall\\Selvorin')
[ "$entries" = 1 ] || fail "$entries entries in the list of installed programs"
for name in DisplayName Publisher DisplayIcon UninstallString QuietUninstallString EstimatedSize; do
    [ -n "$(value "$name")" ] || fail "the entry has no $name"
done
echo "   installed: $(value DisplayName) $version by $(value Publisher), $(value EstimatedSize) KiB," \
    "in ${install_dir#"$prefix/"}; upgraded over 0.0.9"

# The Start-menu entry names the installed program.
if [ -f "$shortcut" ] && strings -el "$shortcut" | grep -qi 'AppData\\Local\\Programs\\Selvorin\\selvorin.exe'; then
    echo "   the Start-menu entry points at $(strings -el "$shortcut" | grep -i 'selvorin.exe' | head -n 1)"
else
    fail "no Start-menu entry points at the installed program"
fi

# The installed program, read by the probe plugin, which then makes a
# footing schedule from a spreadsheet with it as a user does: the GBK CSV
# that Excel on Chinese Windows saves imported through Qt's file dialog, the
# schedule saved, closed and opened again (tests/probe/check-schedule.sh).
# Wine keeps the QT_ variables of the Unix environment from Windows
# programs: they are set in Windows' own shell.
out="$prefix.probe.txt"
saved="$prefix.schedule.selvorin"
rm -f "$out" "$saved"
SELVORIN_PROBE_OUT="$(winepath -w "$out")" SELVORIN_PROBE_IMPORT="$(winepath -w "$root/tests/data/schedule-gbk.csv")" \
    SELVORIN_PROBE_SAVE_AS="$(winepath -w "$saved")" timeout 300 wine cmd /c \
    "set QT_PLUGIN_PATH=$(winepath -w "$probe")&& set QT_QPA_GENERIC_PLUGINS=selvorinprobe&& $(winepath -w "$install_dir/selvorin.exe")" \
    >/dev/null 2>&1
if tr -d '\r' <"$out" 2>/dev/null | grep -qxF "$(printf 'text f\t140.0')"; then
    echo "   the installed program shows f = 140.0"
else
    fail "the installed program does not show 140.0: $(tr -d '\r' <"$out" 2>/dev/null | grep '^text f	')"
fi
"$root/tests/probe/check-schedule.sh" "$out" || fail "the installed program's footing schedule is not the design's"
# Qt's file dialog (Windows' own too: QFileDialog's destructor saves it)
# keeps its history and last folder in HKCU\Software\QtProject, under a
# key that every Qt program shares and the uninstaller leaves. Told, and
# removed, so that the uninstall below is compared for the program's own
# files and keys.
dialog_key='HKCU\Software\QtProject\OrganizationDefaults\FileDialog'
if wine reg query "$dialog_key" >/dev/null 2>&1; then
    echo "   Qt's file dialog left $dialog_key, which the uninstaller leaves; removed"
    wine reg delete 'HKCU\Software\QtProject' /f >/dev/null 2>&1
fi

# Started from the Start-menu entry, as a user starts it.
wine start "$(winepath -w "$shortcut")" >/dev/null 2>&1
window=$(find_window '^Selvorin$')
if [ -z "$window" ]; then
    fail "the program started from the Start menu showed no window"
else
    sleep 3
    frame=$(xwininfo -id "$window" -tree | sed -n 's/^  Parent window id: \(0x[0-9a-f]*\).*/\1/p')
    xwd -silent -id "${frame:-$window}" | xwdtopnm 2>/dev/null | pnmtopng >"$shot"
    echo "   started from the Start menu: the window saved to $shot"
fi
# Closed as Windows asks a program to close (WM_CLOSE to its window).
wine taskkill /im selvorin.exe >/dev/null 2>&1
timeout 60 wineserver -w || fail "the program did not end when asked to close"

# Uninstalled silently (the uninstaller runs a copy of itself from the
# temporary folder and returns at once: Wine's server tells when all is done).
wine "$install_dir/uninstall.exe" /S
timeout 120 wineserver -w || fail "the uninstaller did not end"
snapshot "$prefix.after"
diff "$prefix.before.files" "$prefix.after.files" >"$prefix.files.diff"
files_left=$?
diff "$prefix.before.keys" "$prefix.after.keys" >"$prefix.keys.diff"
keys_left=$?
if [ "$files_left" -eq 0 ] && [ "$keys_left" -eq 0 ]; then
    echo "   uninstalled: no file, folder, shortcut or registry key left ($(wc -l <"$prefix.after.files")" \
        "files and folders and $(grep -c '^\[' "$prefix.after.keys") keys of the user, as before the first install)"
else
    fail "the uninstall left:"
    sed 's/^/      /' "$prefix.files.diff" "$prefix.keys.diff" | head -n 40
fi
exit "$failed"
