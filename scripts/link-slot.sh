#!/bin/sh
# Link launcher: runs the link command that follows the lock directory once one of the link slots
# is free. A sanitizer link takes about 3 GB, so as many links at once as there are cores can run
# the machine out of memory (the kernel then kills the linker); one slot per 3.5 GB of memory, at
# least one, keeps parallel builds within it.
dir=$1
shift
mkdir -p "$dir"
total=$(awk '/^MemTotal:/ { print $2 }' /proc/meminfo 2>/dev/null)
slots=$(( ${total:-0} / 3670016 ))
[ "$slots" -ge 1 ] || slots=1
while :; do
  i=0
  while [ "$i" -lt "$slots" ]; do
    flock -n -E 200 "$dir/slot$i" "$@"
    rc=$?
    [ "$rc" -ne 200 ] && exit "$rc"
    i=$((i + 1))
  done
  sleep 0.2
done
