#!/usr/bin/env bash
# Per-user files and program files that refuse to change, as an immutable file or one an
# anti-virus holds open without sharing does, and the work going on regardless:
# - a scan with an immutable Black List: "Add to the Black List" is refused and told in a box,
#   yet the program is removed from autostart, the black-listed value too, "Scan finished.";
# - a silent scan with the White List held open without sharing: "Keep" is refused and told as
#   a Home page line, the White List still sorts (from what it held), the bad value still goes;
# - "Move to trashcan" of a running program whose file cannot be deleted: stopped, but neither
#   a copy nor a trash list entry stays, and "Couldn't move this application to the trashcan.";
# - the same program handled automatically by a silent scan (sett_removebadapps): a Home page
#   line says it could not be moved, and again nothing is in the Trashcan; the program whose
#   Keep was refused is asked about again, as it was never listed;
# - "Save" with an immutable settings file: told once, no "Configuration saved.".
source "$(dirname "$0")/lib.sh"
sx_init refused_writes
sx_install

white=$(sx_user_file _white.snx)
black=$(sx_user_file _black.snx)
trash=$(sx_user_file _trash.snx)
stuck='C:\Apps\Stuck\sxstuck.exe'
sx_place_sleeper "$stuck"

sx_write_ini "$(sx_user_file .snx)" settings sett_autorun=0 sett_autoupdate=0 sett_autoscan=0 sett_closescan=0 \
  sett_scanregistry=1 sett_scanmemory=0 sett_removebadkeys=1 sett_removebadapps=0 sett_besilent=0 sett_addicon=0 \
  sett_autoremovebadkeys=0 sett_autoremovebadapps=0
sx_write_ini "$white" list "0=$EXE" '1=C:\W\white1.exe'
sx_write_ini "$black" list '0=C:\B\bad.exe' "1=$stuck"
sx_reg add "$HKCU_RUN" /v n1 /d 'C:\N\new1.exe' /f
sx_reg add "$HKCU_RUN" /v b1 /d 'C:\B\bad.exe' /f
sx_reg add "$HKCU_RUN" /v w1 /d 'C:\W\white1.exe' /f
black_before=$(sx_list_entries "$black")
sx_refuse_writes "$black"

sx_start_program "$stuck"
sx_start sentinox.exe
sx_wait_started
refused() {  # LIST_FILE_SUFFIX: the start of what a refused write of that file says
  printf 'Unable to write to %s\\%s%s: ' "$SX_PERSONAL_WIN" "$SX_USERKEY" "$1"
}
home_lines() { drv list-items -w "$W" --name notifications; }
finished() {  # WHAT
  drv wait-text -w "$W" --name sc_status --equals "Scan finished." --timeout 20000 >/dev/null ||
    sx_fail "$1: the scan did not end; status \"$(drv read-text -w "$W" --name sc_status)\", windows: $(drv list-windows 2>&1 | paste -sd'|')"
}

# --- an immutable Black List: the box, and the decision carried out all the same ---
drv click -w "$W" --name ScanSystemBtn --async
drv answer-box -w Sentinox --text-part "There were 1 new products found." --button ok >/dev/null
sx_next_dialog "$NEW" new1.exe 'C:\N\'
drv click --handle "$SX_DIALOG" --name ns_notkeep
drv check --handle "$SX_DIALOG" --name lns_black
sx_answer_dialog
sx_assert_contains "$(drv read-box -w Sentinox --text-part "$(refused _black.snx)")" "buttons=OK" "the refused Black List's box"
drv answer-box -w Sentinox --text-part "$(refused _black.snx)" --button ok >/dev/null
drv answer-box -w Sentinox --text "Success. All new software is now assigned to proper lists." --button ok >/dev/null
drv answer-box -w Warning --text "Your machine is infected by 1 bad products." --button ok >/dev/null
finished "immutable Black List"
sx_assert_eq "1 1 0 1" "$(sx_scan_counters)" "counters (new, bad values, bad programs, total)"
sx_has_value "$HKCU_RUN" n1 && sx_fail "the program the user removed from autostart is still there"
sx_has_value "$HKCU_RUN" b1 && sx_fail "the black-listed value is still there"
sx_has_value "$HKCU_RUN" w1 || sx_fail "the white-listed value is gone"
sx_assert_eq "$black_before" "$(sx_list_entries "$black")" "the immutable Black List"
sx_assert_eq 0 "$(drv count-windows -w Sentinox --visible)" "boxes left after the scan"

# --- a White List held without sharing, silent: a Home page line, the rest as ever ---
sx_reg add "$HKCU_RUN" /v n2 /d 'C:\N\new2.exe' /f
sx_reg add "$HKCU_RUN" /v b2 /d '"C:\B\bad.exe" -again' /f
sx_hold_file "$SX_PERSONAL_WIN\\${SX_USERKEY}_white.snx"; holder=$SX_LAST_PID
drv check -w "$W" --name sett_besilent
drv click -w "$W" --name ScanSystemBtn --async
sx_next_dialog "$NEW" new2.exe 'C:\N\'
sx_answer_dialog   # "Keep in autostart and add to the White List"
finished "held White List"
sx_has_value "$HKCU_RUN" n2 || sx_fail "the program the user kept is gone from autostart"
sx_has_value "$HKCU_RUN" b2 && sx_fail "the black-listed value is still there after the refused White List"
line=$(home_lines | grep -F "$(refused _white.snx)" || true)
[ "$(printf '%s' "$line" | grep -c .)" = 1 ] || sx_fail "one Home page line for the held White List: $(home_lines | paste -sd'|')"
kill "$holder"
sx_gone_within "$holder" 10 || sx_fail "the holder of the White List did not end"
sx_assert_eq "$EXE|C:\\W\\white1.exe" "$(sx_list_entries "$white")" "the White List after the refused Keep"

# --- "Move to trashcan" of a program whose file cannot be deleted ---
sx_refuse_deletion "$(sx_unix "$stuck")"
drv tab -w "$W" --name Engine --tab Processes
drv pick -w "$W" --name memList --item "$stuck"
drv click -w "$W" --name Button11 --async
drv answer-box -w Sentinox --text "Couldn't move this application to the trashcan." --button ok >/dev/null
sx_assert_file "$(sx_unix "$stuck")" "the program file that could not be deleted"
sx_assert_no_file "$SX_PERSONAL/Trashcan/sxstuck.exe" "a copy in the Trashcan of a program still in place"
sx_assert_eq "" "$(sx_list_entries "$trash")" "the trash list after the failed move"

# --- the same, automatically in a silent scan: a line, and nothing in the Trashcan ---
sx_start_program "$stuck"
drv wait-process --exe sxstuck.exe >/dev/null
drv check -w "$W" --name sett_scanmemory
drv check -w "$W" --name sett_removebadapps
drv click -w "$W" --name ScanSystemBtn --async
# The refused Keep listed nothing: the program is new again, and kept for good this time.
sx_next_dialog "$NEW" new2.exe 'C:\N\'
sx_answer_dialog
finished "automatic removal"
sx_assert_eq "$EXE|C:\\W\\white1.exe|C:\\N\\new2.exe" "$(sx_list_entries "$white")" "the White List after the second Keep"
sx_wait_notification "Couldn't remove intruder ($stuck): it could not be moved to the trashcan."
sx_assert_file "$(sx_unix "$stuck")" "the program file after the automatic removal"
sx_assert_no_file "$SX_PERSONAL/Trashcan/sxstuck.exe" "a copy in the Trashcan after the automatic removal"
sx_assert_eq "" "$(sx_list_entries "$trash")" "the trash list after the automatic removal"

# --- an immutable settings file: "Save" tells it, says nothing of a saved configuration, and
# the boxes show again what the file holds ---
settings_before=$(sx_ini_section "$(sx_user_file .snx)" settings | paste -sd'|')
sx_refuse_writes "$(sx_user_file .snx)"
drv tab -w "$W" --name Engine --tab Settings
drv click -w "$W" --name SaveSettBtn --async
drv answer-box -w Sentinox --text-part "$(refused .snx)" --button ok >/dev/null
sx_round_trip -w "$W"
sx_assert_eq 0 "$(drv count-windows -w Sentinox --visible)" "a box after the refused Save (\"Configuration saved.\"?)"
sx_assert_eq 0 "$(drv is-checked -w "$W" --name sett_removebadapps)" "a box the file does not tick, after the refused Save"
sx_assert_eq "$settings_before" "$(sx_ini_section "$(sx_user_file .snx)" settings | paste -sd'|')" "the settings file"
sx_pass
