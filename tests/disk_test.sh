#!/bin/sh
# Runs a test program on real small file systems of its own: a 64 KiB tmpfs
# that its tests fill ("full") and a read-only one holding an old file
# ("read-only"), mounted in a private mount namespace, so that nothing of the
# machine's is touched and the mounts go with the test. As root, or in a user
# namespace where the system allows one; skipped (77) where neither is. The
# program runs without the capabilities to override file permissions, so
# that a folder it may not write refuses it as it refuses a user.
#   disk_test.sh PROGRAM [ARGUMENTS...]
set -eu
if [ "${SELVORIN_DISKS_NAMESPACE:-}" != 1 ]; then
    SELVORIN_DISKS_NAMESPACE=1
    export SELVORIN_DISKS_NAMESPACE
    if [ "$(id -u)" -eq 0 ]; then
        exec unshare --mount --propagation private "$0" "$@"
    elif unshare --map-root-user --mount true 2>/dev/null; then
        exec unshare --map-root-user --mount "$0" "$@"
    fi
    echo "neither root nor a user namespace: no file system can be mounted for the test"
    exit 77
fi
dir=$(mktemp -d)
trap 'umount "$dir/full" "$dir/read-only" 2>/dev/null || true; rm -rf "$dir"' EXIT
mkdir "$dir/full" "$dir/read-only"
mount -t tmpfs -o size=64k,mode=0777 tmpfs "$dir/full"
mount -t tmpfs -o size=64k,mode=0777 tmpfs "$dir/read-only"
printf '%%PDF-1.4 the sheet of last week\n' >"$dir/read-only/old.pdf"
mount -o remount,ro "$dir/read-only"
SELVORIN_DISKS="$dir" setpriv --inh-caps=-all --bounding-set=-dac_override,-dac_read_search "$@"
