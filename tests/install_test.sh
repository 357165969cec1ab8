#!/bin/sh
# Installs the build into a temporary prefix and checks what a desktop finds
# there: the program, its desktop entry, its metainfo and its icons.
set -eu
build="$1"
id=org.selvorin.Selvorin
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" >/dev/null

for file in bin/selvorin \
    "share/applications/$id.desktop" \
    "share/metainfo/$id.metainfo.xml" \
    "share/icons/hicolor/32x32/apps/$id.png" \
    "share/icons/hicolor/64x64/apps/$id.png" \
    "share/icons/hicolor/scalable/apps/$id.svg"; do
    [ -f "$prefix/$file" ] || { echo "not installed: $file"; exit 1; }
done
[ -x "$prefix/bin/selvorin" ] || { echo "bin/selvorin is not executable"; exit 1; }

# PNG width and height stand at bytes 16 to 23 of the file.
size_of() { od -An -tu1 -j18 -N6 "$1" | awk '{print $1 * 256 + $2 "x" $5 * 256 + $6}'; }
[ "$(size_of "$prefix/share/icons/hicolor/32x32/apps/$id.png")" = "32x32" ] || { echo "32x32 icon has another size"; exit 1; }
[ "$(size_of "$prefix/share/icons/hicolor/64x64/apps/$id.png")" = "64x64" ] || { echo "64x64 icon has another size"; exit 1; }

desktop="$prefix/share/applications/$id.desktop"
desktop-file-validate "$desktop"
grep -qx "Icon=$id" "$desktop" || { echo "the desktop entry names another icon"; exit 1; }
grep -qx "Exec=selvorin" "$desktop" || { echo "the desktop entry starts another program"; exit 1; }
grep -q '^Name\[zh_CN\]=' "$desktop" || { echo "no Chinese name"; exit 1; }
appstreamcli validate --no-net "$prefix/share/metainfo/$id.metainfo.xml"
echo "installed and valid: the program, $id.desktop, $id.metainfo.xml and three icons"
