#!/usr/bin/env bash
# Runs the writer's full-disk case of desktop_tests on a small tmpfs filled to its last block,
# reached by the tests' Wine prefix through drive Z: (the root). Needs root for the mount.
set -euo pipefail
build=${SENTINOX_BUILD:?}
root=$(cd "$(dirname "$0")/../.." && pwd)
small=$(mktemp -d "$build/fulldisk.XXXXXX")
cleanup() { umount -l "$small" 2>/dev/null || true; rmdir "$small" 2>/dev/null || true; }
trap cleanup EXIT
mount -t tmpfs -o size=64k tmpfs "$small" || { echo "full_disk: could not mount a tmpfs (needs root)" >&2; exit 1; }
printf '[list]\r\n0=C:\\old.exe\r\n' >"$small/ROOT_white.snx"
dd if=/dev/zero of="$small/fill" bs=4096 2>/dev/null || true
SENTINOX_FULL_FOLDER="Z:$(printf '%s' "$small" | tr '/' '\\')" \
  "$root/scripts/wine-run" "$build/bin/desktop_tests.exe" --gtest_filter='FileReplacementTest.AFullDisk*' |
  tee "$small.log"
grep -q '\[  PASSED  \] 1 test' "$small.log" && ! grep -q SKIPPED "$small.log"
