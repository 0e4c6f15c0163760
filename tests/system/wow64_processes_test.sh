#!/usr/bin/env bash
# The 32-bit programs on 64-bit Windows, with 64-bit programs running beside them: the Processes
# page lists a 64-bit program by its full path, the scan counts a black-listed one and stops and
# trashes it, "Stop!" ends one; "Move to trashcan" of a program in the real C:\Windows\System32 moves that file,
# not its namesake in SysWOW64 (which a 32-bit program sees at that path), and "Regain" puts it
# back where it came from. Buttons are clicked with the mouse.
source "$(dirname "$0")/lib.sh"
sx_init wow64_processes --win64
sx_install

wide='C:\Apps\Wide\sxwide64.exe'           # 64-bit, black-listed
narrow='C:\Apps\Narrow\sxnarrow32.exe'     # 32-bit, black-listed
twin='C:\Windows\System32\sxtwin64.exe'    # 64-bit, in the real System32
twin_wow='C:\Windows\SysWOW64\sxtwin64.exe'
sx_place_sleeper64 "$wide" "$twin"
sx_place_sleeper "$narrow"
# The namesake a 32-bit program would take for the System32 file: another file of that name.
echo "innocent 32-bit namesake" >"$(sx_unix "$twin_wow")"
cp "$(sx_unix "$twin_wow")" "$SX_DIR/namesake"
cp "$SENTINOX_BUILD/bin/sxsleeper64.exe" "$SX_DIR/program64"

sx_write_ini "$(sx_user_file .snx)" settings sett_autorun=0 sett_autoupdate=0 sett_autoscan=0 sett_closescan=0 \
  sett_scanregistry=0 sett_scanmemory=1 sett_removebadkeys=0 sett_removebadapps=0 sett_besilent=0 sett_addicon=0 \
  sett_autoremovebadkeys=0 sett_autoremovebadapps=0
sx_write_ini "$(sx_user_file _black.snx)" list "0=$wide" "1=$narrow"
trashed() { sx_list_entries "$(sx_user_file _trash.snx)"; }
processes() { drv list-items -w "$W" --name memList; }
# The page's line of a program, found by its path whatever the letter case Windows reports it in.
listed_as() {  # WINDOWS_PATH
  local i line
  for i in $(seq 50); do
    sx_x_click -w "$W" --name memRefreshbtn
    line=$(processes | tr -d '\r' | grep -ixF "$1" | head -n 1)
    [ -n "$line" ] && { printf '%s\n' "$line"; return 0; }
    sleep 0.2
  done
  sx_fail "$1 not on the Processes page: $(processes | paste -sd'|')"
}

sx_start_program64 "$wide"; wide_pid=$SX_LAST_PID
sx_start_program "$narrow"; narrow_pid=$SX_LAST_PID
sx_start_program64 "$twin"; twin_pid=$SX_LAST_PID
sx_start sentinox.exe
sx_wait_started
sx_x_rest -w "$W"
sx_x_click_tab -w "$W" --name Engine --tab Processes

# --- the Processes page lists the 64-bit programs by their full paths ---
wide_line=$(listed_as "$wide")
sx_assert_eq "$wide" "$wide_line" "the 64-bit program's line"
listed_as "$narrow" >/dev/null
twin_line=$(listed_as "$twin")

# --- the scan: both black-listed programs run; the 64-bit one is stopped and trashed ---
sx_x_click_tab -w "$W" --name Engine --tab Scanning
sx_x_click -w "$W" --name ScanSystemBtn
drv answer-box -w Warning --text "There are 2 bad products currently running!" --button ok >/dev/null
sx_next_dialog "$BAD" sxwide64.exe 'C:\Apps\Wide\'
sx_x_click --handle "$SX_DIALOG" --name lbs_delete
sx_wait_output 1 "Delete Application ticked" drv is-checked --handle "$SX_DIALOG" --name lbs_delete
sx_answer_dialog
sx_next_dialog "$BAD" sxnarrow32.exe 'C:\Apps\Narrow\'
sx_x_click --handle "$SX_DIALOG" --name lbs_letrun
sx_wait_output 1 "Let this application run chosen" drv is-checked --handle "$SX_DIALOG" --name lbs_letrun
sx_answer_dialog
drv wait-text -w "$W" --name sc_status --equals "Scan finished." --timeout 20000 >/dev/null ||
  sx_fail "the scan did not finish: $(drv read-text -w "$W" --name sc_status)"
sx_assert_eq "0 0 2 2" "$(sx_scan_counters)" "the scan's counters (new, bad values, bad running, total)"
sx_gone_within "$wide_pid" 10 || sx_fail "the 64-bit black-listed program still runs after Stop"
sx_assert_no_file "$(sx_unix "$wide")" "the trashed 64-bit program's file"
cmp -s "$SX_DIR/program64" "$SX_PERSONAL/Trashcan/sxwide64.exe" || sx_fail "the Trashcan does not hold the 64-bit program"
sx_assert_eq "$wide" "$(trashed)" "the trash list after the scan"
kill -0 "$narrow_pid" 2>/dev/null || sx_fail "the program let run has ended"

# --- "Stop!" ends a 64-bit program ---
sx_place_sleeper64 "$wide"
sx_start_program64 "$wide"; wide_pid=$SX_LAST_PID
sx_x_click_tab -w "$W" --name Engine --tab Processes
drv pick -w "$W" --name memList --item "$(listed_as "$wide")"
sx_x_click -w "$W" --name Button10
drv answer-box -w Sentinox --text "This Application was killed successfully." --button ok >/dev/null
sx_gone_within "$wide_pid" 10 || sx_fail "the 64-bit program still runs after Stop!"

# --- "Move to trashcan" of a program in the real System32: that file goes, the namesake stays ---
twin_line=$(listed_as "$twin")
drv pick -w "$W" --name memList --item "$twin_line"
sx_x_click -w "$W" --name Button11
sx_round_trip -w "$W"
sx_assert_eq 0 "$(drv count-windows -w Sentinox --visible)" "a message box after Move to trashcan"
sx_gone_within "$twin_pid" 10 || sx_fail "the System32 program still runs after Move to trashcan"
sx_assert_no_file "$(sx_unix "$twin")" "the System32 program's file after Move to trashcan"
cmp -s "$SX_DIR/program64" "$SX_PERSONAL/Trashcan/sxtwin64.exe" || sx_fail "the Trashcan holds the SysWOW64 namesake, not the program"
cmp -s "$SX_DIR/namesake" "$(sx_unix "$twin_wow")" || sx_fail "the SysWOW64 namesake was touched"
sx_assert_eq "$wide|$twin_line" "$(trashed)" "the trash list after Move to trashcan"

# --- "Regain" puts it back into the real System32, the namesake as it was ---
sx_x_click_tab -w "$W" --name Engine --tab Trashcan
drv pick -w "$W" --name trashList --item "$twin_line"
sx_x_click -w "$W" --name Button8
drv answer-box -w Sentinox --text "AApplication was successfully restored." --button ok >/dev/null
cmp -s "$SX_DIR/program64" "$(sx_unix "$twin")" || sx_fail "the regained program is not back in the real System32"
cmp -s "$SX_DIR/namesake" "$(sx_unix "$twin_wow")" || sx_fail "Regain touched the SysWOW64 namesake"
sx_assert_no_file "$SX_PERSONAL/Trashcan/sxtwin64.exe" "the stored copy after Regain"
sx_assert_eq "$wide" "$(trashed)" "the trash list after Regain"
sx_pass
