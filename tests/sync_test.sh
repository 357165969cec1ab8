#!/bin/sh
# The whole-file writer syncs each new file to the disk before the rename
# that puts it in place: a crash after the rename finds the new file whole.
# What the system is asked is read with strace, as the test of tst_wholefile
# that replaces a file makes it do: the temporary file is opened (its name
# says 未写完), written, synced through its descriptor, and only then
# renamed over the target. (strace writes the name's Chinese as octal escapes.)
#   sync_test.sh TST_WHOLEFILE
set -eu
# LeakSanitizer cannot work under ptrace: in a sanitizer build the leaks are
# looked for by the other tests, not this one.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
log=$(mktemp)
trap 'rm -f "$log"' EXIT
strace -f -qq -e trace=openat,fsync,fdatasync,rename,renameat,renameat2 -o "$log" "$1" writesAndReplaces >/dev/null
python3 - "$log" <<'PY'
import re, sys
opened, synced, renames = {}, set(), 0
for line in open(sys.argv[1], encoding="utf-8", errors="replace"):
    m = re.search(r'openat\(.*"([^"]*\.Selvorin-[^"]*-[A-Za-z0-9]{6})", O_WRONLY\|O_CREAT\|O_EXCL.*\)\s+= (\d+)', line)
    if m:
        opened[int(m.group(2))] = m.group(1)
        synced.discard(m.group(1))
        continue
    m = re.search(r'f(?:data)?sync\((\d+)\)\s+= 0', line)
    if m and int(m.group(1)) in opened:
        synced.add(opened[int(m.group(1))])
        continue
    m = re.search(r'rename(?:at2?)?\(.*"([^"]*\.Selvorin-[^"]*-[A-Za-z0-9]{6})"', line)
    if m:
        renames += 1
        if m.group(1) not in synced:
            sys.exit(f"FAIL: {m.group(1)} renamed before it was synced")
if renames < 2:
    sys.exit(f"FAIL: {renames} renames of a temporary file seen, 2 expected")
print(f"{renames} temporary files, each synced before its rename")
PY
