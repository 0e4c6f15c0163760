#!/usr/bin/env bash
# Update records no update writes: paths through a folder link inside the installation (a Unix
# symbolic link under drive_c, which Wine follows as Windows follows a junction), as the
# staging folder, in an item's path and as the folder of the old files; and a record of many
# megabytes. Started with one of them, either program touches nothing outside the installation,
# leaves a link's record alone and says so, and starts; the huge record is refused at once.
source "$(dirname "$0")/lib.sh"
sx_init update_hostile
sx_install
MAIN="Sentinox Control Center"
UPDATER="Update"
REFUSED="An unfinished update names files outside the program folder"

outside="$SX_DIR/outside"
reset_outside() {
  rm -rf "$outside" && mkdir -p "$outside/deep"
  printf 'keep me\r\n' >"$outside/victim.txt"
  printf 'keep me too\r\n' >"$outside/deep/file.txt"
  printf 'not an old file\r\n' >"$outside/0"
}
snapshot() { (cd "$outside" && find . -printf '%y %p %s\n' | sort); }

stop_all() { sx_kill_programs 'sentinox\.exe|update\.exe'; }

# The record, each line ended by CRLF.
record() { printf '%s\r\n' "Sentinox update record 1" "$@" "end" >"$SX_INSTALL/~sxupdate.rec"; }

# Starts PROGRAM with the record and links in place: the refusal is told, the program starts,
# nothing outside changed, and the record is still there.
expect_refused() {  # WHAT PROGRAM WINDOW
  local before
  before=$(snapshot)
  cp "$SX_INSTALL/~sxupdate.rec" "$SX_DIR/record.before"
  sx_start "$2"
  drv read-box --text-part "$REFUSED" --timeout 60000 >/dev/null || sx_fail "$1: no word of the refused record"
  drv answer-box --text-part "$REFUSED" --button ok >/dev/null
  drv wait-window -w "$3" --state visible --timeout 60000 >/dev/null || sx_fail "$1: $2 did not start"
  sx_assert_eq "$before" "$(snapshot)" "$1: the folder outside"
  cmp -s "$SX_INSTALL/~sxupdate.rec" "$SX_DIR/record.before" || sx_fail "$1: the record was changed or removed"
  stop_all
  rm -rf "$SX_INSTALL/~sxupdate.rec" "$SX_INSTALL/lnk" "$SX_INSTALL/data" "$SX_INSTALL/~sxupdate"
}

# --- the staging folder is a link: its clean-up would empty the folder it leads to ---
for program in sentinox.exe update.exe; do
  reset_outside
  ln -s "$outside" "$SX_INSTALL/lnk"
  record "phase staging" "main-program-stopped 0" "staging lnk"
  window=$MAIN; [ "$program" = update.exe ] && window=$UPDATER
  expect_refused "staging folder through a link, $program" "$program" "$window"
done

# --- an item's target through a link: the new file would go in over a file outside ---
reset_outside
ln -s "$outside" "$SX_INSTALL/data"
mkdir -p "$SX_INSTALL/~sxupdate"
printf 'planted\r\n' >"$SX_INSTALL/~sxupdate/new.tmp"
record "phase replacing" "main-program-stopped 0" "staging ~sxupdate" \
  "item 1 00000020 00000000 data\\victim.txt"$'\t'"~sxupdate\\new.tmp"
expect_refused "item path through a link" sentinox.exe "$MAIN"

# --- the old files' folder is a link: the roll-back would bring a file from outside in, and
# the clean-up would empty the folder ---
reset_outside
mkdir -p "$SX_INSTALL/~sxupdate"
ln -s "$outside" "$SX_INSTALL/~sxupdate/old"
printf 'new a\r\n' >"$SX_INSTALL/a.txt"
record "phase rolling-back" "main-program-stopped 0" "staging ~sxupdate" \
  "item 1 00000020 00000000 a.txt"$'\t'"~sxupdate\\new.tmp"
expect_refused "old files through a link" sentinox.exe "$MAIN"
rm -f "$SX_INSTALL/a.txt"

# --- a record of 60 MB: refused unread, and the program starts without waiting on it ---
reset_outside
ln -s "$outside" "$SX_INSTALL/lnk"
before=$(snapshot)
python3 - "$SX_INSTALL/~sxupdate.rec" <<'PY'
import sys
with open(sys.argv[1], "wb") as f:
    f.write(b"Sentinox update record 1\r\nphase rolling-back\r\nmain-program-stopped 0\r\nstaging lnk\r\n")
    f.write(b"folder lnk\\deep\r\n" * 3500000)
    f.write(b"end\r\n")
PY
sx_start sentinox.exe
sx_wait_started
sx_assert_eq 0 "$(drv count-windows -w "Interrupted update" 2>/dev/null || echo 0)" "huge record: no box"
sx_assert_no_file "$SX_INSTALL/~sxupdate.rec" "huge record: removed as no record of an update"
sx_assert_eq "$before" "$(snapshot)" "huge record: the folder outside"
stop_all

sx_pass
