#!/usr/bin/env bash
# Two builds of the Debian package from one set of sources give the same
# bytes: the sources are copied into two scratch folders, and scripts/package
# runs in each, one after the other, as Debian's reproducible-builds checks
# build in two places at two times. Where the packages differ, diffoscope
# says where.
#   reproducible_test.sh SOURCE
set -euo pipefail
source="$1"
# shellcheck source=../scripts/deps.sh
. "$source/scripts/deps.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

SOURCE_DATE_EPOCH=$(git -C "$source" log -1 --format=%ct)
export SOURCE_DATE_EPOCH
for copy in first second; do
    (cd "$source" && selvorin_copy_sources "$work/$copy/sources")
done
one=$("$work/first/sources/scripts/package" "$work/first/dist" | tail -n 1)
two=$("$work/second/sources/scripts/package" "$work/second/dist" | tail -n 1)
echo "$(basename "$one"): $(sha256sum <"$one" | cut -c1-16)… and $(sha256sum <"$two" | cut -c1-16)…"
if ! cmp "$one" "$two"; then
    diffoscope --text - "$one" "$two" | head -n 60
    fail "two builds of the same sources made different packages"
fi
cmp "$work/first/dist/SHA256SUMS" "$work/second/dist/SHA256SUMS" || fail "the checksum files differ"
(cd "$work/first/dist" && sha256sum --check --quiet SHA256SUMS) || fail "SHA256SUMS does not match the package"
echo "PASS: the two packages are byte for byte the same, and SHA256SUMS names them"
