#!/usr/bin/env bash
# The program killed at the first write of each per-user file, as a crash or a power loss would
# end it there (strace's fault injection: SIGKILL at the first write to the file or to its scratch
# file beside it). After the kill, and after the next start, every file is whole: the old one or
# the new one, never empty or cut, and no scratch file is left. One case a file: the White List
# (Remove on the Lists page), the settings file ("Save"), the trash list ("Regain"), the delete
# list ("Clear list").
source "$(dirname "$0")/lib.sh"
sx_init killed_writes
sx_install
command -v strace >/dev/null || sx_fail "strace is needed to kill the program at a write"

white=$(sx_user_file _white.snx)
settings=$(sx_user_file .snx)
trash=$(sx_user_file _trash.snx)
delete=$(sx_user_file _delete.snx)

entries=("0=$EXE"); for i in $(seq 1 20); do entries+=("$i=C:\\Apps\\tool$i\\tool$i.exe"); done
sx_write_ini "$white" list "${entries[@]}"
sx_write_ini "$settings" settings sett_autorun=0 sett_autoupdate=0 sett_autoscan=0 sett_closescan=0 \
  sett_scanregistry=1 sett_scanmemory=1 sett_removebadkeys=1 sett_removebadapps=0 sett_besilent=1 sett_addicon=0 \
  sett_autoremovebadkeys=0 sett_autoremovebadapps=0
printf '[application]\r\nversion=3.0.6\r\nupdate=5\r\n' >>"$settings"
mkdir -p "$SX_PERSONAL/Trashcan"
printf 'stored program' >"$SX_PERSONAL/Trashcan/kept.exe"
mkdir -p "$(sx_unix 'C:\Apps\Kept')"
sx_write_ini "$trash" list '0=C:\Apps\Kept\kept.exe'
sx_write_ini "$delete" list '0=C:\Apps\Gone\one.exe' '1=C:\Apps\Gone\two.exe'

# The driver's reads and picks reach into the program's memory, which a traced process refuses:
# everything but the last click is done before strace attaches.
start() {
  sx_start sentinox.exe; program=$SX_LAST_PID
  sx_wait_started
}
# strace attached to the program, ready to kill it at the first write of FILE or its scratch file.
trace_writes() {  # UNIX_FILE
  local log="$SX_DIR/strace.$(basename "$1").log" i
  strace -f -p "$program" -P "$1" -P "$1.sxnew" -e trace=write,pwrite64 \
    -e inject=write,pwrite64:signal=KILL:when=1 -o /dev/null 2>"$log" &
  SX_PIDS+=("$!")
  for i in $(seq 100); do grep -q "attached" "$log" 2>/dev/null && return 0; sleep 0.1; done
  sx_fail "strace did not attach: $(cat "$log")"
}
killed() {  # WHAT
  sx_gone_within "$program" 30 || sx_fail "$1: the program was not killed at its write"
  "$SX_WINESERVER" -k 2>/dev/null || true
}
# Whole: the list entries (or the section) are exactly the old or the new ones.
assert_whole() {  # FILE OLD NEW WHAT READER
  local now; now=$("$5" "$1")
  [ "$now" = "$2" ] || [ "$now" = "$3" ] || sx_fail "$4: neither the old nor the new file: \"$now\" ($(wc -c <"$1") bytes)"
}
settings_of() { sx_ini_section "$1" settings | paste -sd'|'; sx_ini_get "$1" application update; }
# After the next start: still whole, and the scratch file the kill left (or one put there, when
# the kill came before it was made) is gone.
restart_whole() {  # FILE OLD NEW WHAT READER
  [ -e "$1.sxnew" ] || printf '[list]\r\n0=C:\\not\\a\\list.exe\r\n' >"$1.sxnew"
  sx_start sentinox.exe
  sx_wait_started
  assert_whole "$@"
  sx_assert_no_file "$1.sxnew" "$4: the scratch file"
  "$SX_WINESERVER" -k 2>/dev/null || true
}

# --- the White List: Remove on the Lists page ---
old=$(sx_list_entries "$white")
new=$(printf '%s' "$old" | tr '|' '\n' | grep -vxF 'C:\Apps\tool7\tool7.exe' | paste -sd'|')
start
drv tab -w "$W" --name Engine --tab "Black && White Lists"
drv pick -w "$W" --name whiteList --item 'C:\Apps\tool7\tool7.exe'
trace_writes "$white"
drv click -w "$W" --name Button14 --async
killed "White List"
assert_whole "$white" "$old" "$new" "the White List after the kill" sx_list_entries
restart_whole "$white" "$old" "$new" "the White List at the next start" sx_list_entries

# --- the settings file: "Save" with one more box ticked ---
old=$(settings_of "$settings")
new=$(printf '%s' "$old" | sed 's/sett_autoscan=0/sett_autoscan=1/')
start
drv tab -w "$W" --name Engine --tab Settings
drv check -w "$W" --name sett_autoscan
trace_writes "$settings"
drv click -w "$W" --name SaveSettBtn --async
killed "settings"
assert_whole "$settings" "$old" "$new" "the settings file after the kill" settings_of
restart_whole "$settings" "$old" "$new" "the settings file at the next start" settings_of

# --- the trash list: "Regain" ---
old=$(sx_list_entries "$trash")
start
drv tab -w "$W" --name Engine --tab Trashcan
drv pick -w "$W" --name trashList --item 'C:\Apps\Kept\kept.exe'
trace_writes "$trash"
drv click -w "$W" --name Button8 --async
killed "trash list"
assert_whole "$trash" "$old" "" "the trash list after the kill" sx_list_entries
# The file is where the program can reach it: stored with its entry, or back in its place.
if [ "$(sx_list_entries "$trash")" = "$old" ]; then
  sx_assert_file "$SX_PERSONAL/Trashcan/kept.exe" "the stored file of the entry still listed"
else
  sx_assert_file "$(sx_unix 'C:\Apps\Kept\kept.exe')" "the regained file"
fi
restart_whole "$trash" "$old" "" "the trash list at the next start" sx_list_entries

# --- the delete list: "Clear list" on the Tools page ---
old=$(sx_list_entries "$delete")
start
drv tab -w "$W" --name Engine --tab Tools
trace_writes "$delete"
drv click -w "$W" --name Button18 --async
killed "delete list"
assert_whole "$delete" "$old" "" "the delete list after the kill" sx_list_entries
restart_whole "$delete" "$old" "" "the delete list at the next start" sx_list_entries
sx_pass
