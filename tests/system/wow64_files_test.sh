#!/usr/bin/env bash
# The 32-bit programs on 64-bit Windows take C:\Windows\System32 for the real one, as a 64-bit
# program does, never for SysWOW64 (where a 32-bit program's calls land by default): Automatic
# Protection moves black-listed files a 64-bit program drops into the real System32 into the
# Trashcan, leaving a SysWOW64 namesake alone; and "del.exe -s", as the log-on after a
# reboot-delete starts it, deletes the real System32 file, not its namesake, and keeps on the
# list a file it did not find. A file picked in the 32-bit file chooser, which shows SysWOW64 as
# System32, is listed by the path of the file picked.
source "$(dirname "$0")/lib.sh"
sx_init wow64_files --win64
sx_install

twin='C:\Windows\System32\sxtwin64.exe'     # black-listed; a namesake in SysWOW64
alone='C:\Windows\System32\sxalone64.exe'   # black-listed; nothing of that name in SysWOW64
source_exe='C:\Apps\Source\payload.exe'
poke_dir='C:\Windows\SxPoke'
sx_place_sleeper64 "$source_exe"
cp "$SENTINOX_BUILD/bin/sxsleeper64.exe" "$SX_DIR/program64"
namesake() {  # WINDOWS_PATH_IN_SYSWOW64
  echo "innocent 32-bit namesake" >"$(sx_unix "$1")"
}
namesake 'C:\Windows\SysWOW64\sxtwin64.exe'
cp "$(sx_unix 'C:\Windows\SysWOW64\sxtwin64.exe')" "$SX_DIR/namesake"
same() { cmp -s "$1" "$2"; }
notifications() { drv list-items -w "$W" --name notifications; }

sx_write_ini "$(sx_user_file .snx)" settings sett_autorun=0 sett_autoupdate=0 sett_autoscan=0 sett_closescan=0 \
  sett_addicon=0 sett_autoremovebadkeys=0 sett_autoremovebadapps=1
sx_write_ini "$(sx_user_file _black.snx)" list "0=$twin" "1=$alone"

# --- Automatic Protection: the intruders a 64-bit program drops into the real System32 go ---
sx_start sentinox.exe
sx_wait_started
sx_wait_notification "Important Folders Automatic Protection enabled."
for target in "$twin" "$alone"; do
  "$SX_WINE64" cmd /c copy /y "$source_exe" "$target" >/dev/null 2>&1 || sx_fail "the 64-bit copy to $target failed"
done
# The monitor watches "C:\Windows" once its worker runs: fresh files there until the sweep came.
mkdir -p "$(sx_unix "$poke_dir")"
for n in $(seq 150); do
  [ -e "$(sx_unix "$twin")" ] || [ -e "$(sx_unix "$alone")" ] || break
  echo poke >"$(sx_unix "$poke_dir\\poke$n.txt")"
  sleep 0.2
done
sx_assert_no_file "$(sx_unix "$twin")" "the black-listed file in the real System32 (with a SysWOW64 namesake)"
sx_assert_no_file "$(sx_unix "$alone")" "the black-listed file in the real System32"
same "$SX_DIR/namesake" "$(sx_unix 'C:\Windows\SysWOW64\sxtwin64.exe')" || sx_fail "the SysWOW64 namesake was touched"
same "$SX_DIR/program64" "$SX_PERSONAL/Trashcan/sxtwin64.exe" || sx_fail "the Trashcan holds the namesake, not the intruder"
same "$SX_DIR/program64" "$SX_PERSONAL/Trashcan/sxalone64.exe" || sx_fail "the intruder is not in the Trashcan"
sx_wait_notification "Automatically removed intruder ($twin)"
sx_wait_notification "Automatically removed intruder ($alone)"
sx_assert_eq "$twin|$alone" "$(sx_list_entries "$(sx_user_file _trash.snx)")" "the trash list"

# --- "Add to list" on the Tools page: the 32-bit file chooser shows SysWOW64 as System32, so the
# file picked at a System32 path is listed by its SysWOW64 path; a folder exempt from the
# redirection (drivers\etc) keeps its path ---
picked='C:\Windows\System32\sxpicked.exe'
namesake 'C:\Windows\SysWOW64\sxpicked.exe'
cp "$SX_DIR/program64" "$(sx_unix "$picked")"
hosts='C:\Windows\System32\drivers\etc\hosts'
[ -f "$(sx_unix "$hosts")" ] || sx_fail "no $hosts in the prefix"
shown() { drv list-items -w "$W" --name deleteList | paste -sd'|'; }
add_to_list() {  # WINDOWS_PATH
  local before
  before=$(shown)
  sx_x_click -w "$W" --name DeleteAddToListBtn
  drv answer-file -w Open --path "$1"
  for _ in $(seq 50); do [ "$(shown)" != "$before" ] && return 0; sleep 0.1; done
  sx_fail "\"Add to list\" of $1: the list stayed \"$before\""
}
sx_x_click_tab -w "$W" --name Engine --tab Tools
add_to_list "$picked"
add_to_list "$hosts"
picked_wow=$(shown | cut -d'|' -f1)
sx_assert_eq 'c:\windows\syswow64\sxpicked.exe' "$(printf '%s' "$picked_wow" | tr 'A-Z' 'a-z')" "the picked file's entry"
sx_assert_eq "$picked_wow|$hosts" "$(sx_list_entries "$(sx_user_file _delete.snx)")" "the delete list after Add to list"

# --- del.exe -s: the real System32 file goes, its namesake stays; the picked SysWOW64 file goes,
# the System32 file of its name stays; a missing file stays listed ---
doomed='C:\Windows\System32\sxdoomed64.exe'
missing='C:\Apps\Gone\sxmissing.exe'
cp "$SX_DIR/program64" "$(sx_unix "$doomed")"
namesake 'C:\Windows\SysWOW64\sxdoomed64.exe'
sx_write_ini "$(sx_user_file _delete.snx)" list "0=$doomed" "1=$missing" "2=$picked_wow"
rc=0; out=$(sx_run del.exe -s 2>&1) || rc=$?
sx_assert_eq 1 "$rc" "del.exe -s with a missing file: exit code"
sx_assert_no_file "$(sx_unix "$doomed")" "the listed file in the real System32 after del.exe -s"
same "$SX_DIR/namesake" "$(sx_unix 'C:\Windows\SysWOW64\sxdoomed64.exe')" || sx_fail "del.exe deleted the SysWOW64 namesake"
sx_assert_no_file "$(sx_unix 'C:\Windows\SysWOW64\sxpicked.exe')" "the picked SysWOW64 file after del.exe -s"
same "$SX_DIR/program64" "$(sx_unix "$picked")" || sx_fail "del.exe deleted the System32 file of the picked one's name"
sx_assert_eq "$missing" "$(sx_list_entries "$(sx_user_file _delete.snx)")" "the delete list after del.exe -s"
sx_assert_contains "$out" "del.exe: kept on the list, not found: $missing" "del.exe's report"
sx_pass
