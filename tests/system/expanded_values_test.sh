#!/usr/bin/env bash
# Autostart values of type REG_EXPAND_SZ ("%SystemRoot%\x.exe") start the program their
# expanded path names. The scan sorts them by a list entry of either form (as written, or
# expanded), removes the black-listed ones, shows a new one by its expanded path and lists that
# path when the user decides; Automatic Protection removes one written by another process the
# moment it appears, whichever form the Black List holds.
source "$(dirname "$0")/lib.sh"
sx_init expanded_values
sx_install

white=$(sx_user_file _white.snx)
black=$(sx_user_file _black.snx)
root=$(sx_wine cmd /c 'echo %SystemRoot%' | tr -d '\r')
[ -n "$root" ] && [ "$root" != '%SystemRoot%' ] || sx_fail "no SystemRoot in the prefix's environment"

expand_value() {  # NAME DATA
  sx_reg add "$HKCU_RUN" /v "$1" /t REG_EXPAND_SZ /d "$2" /f || sx_fail "could not write $1"
}
gone_within() {  # NAME SECONDS
  local i
  for i in $(seq $(($2 * 10))); do sx_has_value "$HKCU_RUN" "$1" || return 0; sleep 0.1; done
  return 1
}

sx_write_ini "$(sx_user_file .snx)" settings sett_autorun=0 sett_autoupdate=0 sett_autoscan=0 sett_closescan=0 \
  sett_scanregistry=1 sett_scanmemory=0 sett_removebadkeys=1 sett_removebadapps=0 sett_besilent=1 sett_addicon=0 \
  sett_autoremovebadkeys=1 sett_autoremovebadapps=0
sx_write_ini "$white" list "0=$EXE" "1=$root\\sxgood.exe" '2=%SystemRoot%\sxgoodtoo.exe'
sx_write_ini "$black" list "0=$root\\sxexpanded.exe" '1=%SystemRoot%\sxwritten.exe'
expand_value e1 '"%SystemRoot%\sxexpanded.exe" -hide'   # black by its expanded form
expand_value e2 '%SystemRoot%\sxwritten.exe'             # black as written
expand_value e3 '%SystemRoot%\sxgood.exe /tray'          # white by its expanded form
expand_value e4 '%SystemRoot%\sxgoodtoo.exe'             # white as written
expand_value e5 '%SystemRoot%\sxnew.exe -q'              # on neither list
# A text value is taken as written: its "%SystemRoot%" is no path, and no entry matches it.
sx_reg add "$HKCU_RUN" /v t6 /d '%SystemRoot%\sxexpanded.exe' /f

sx_start sentinox.exe
sx_wait_started
sx_wait_notification "Registry Automatic Protection enabled."

# --- the scan: one new program, shown and listed by its expanded path; both bad values gone ---
drv click -w "$W" --name ScanSystemBtn --async
sx_next_dialog "$NEW" sxnew.exe "$root\\"
drv click --handle "$SX_DIALOG" --name ns_notkeep
drv check --handle "$SX_DIALOG" --name lns_black
sx_answer_dialog
sx_next_dialog "$NEW" sxexpanded.exe '%SystemRoot%\'   # t6, as written
sx_answer_dialog   # kept
drv wait-text -w "$W" --name sc_status --equals "Scan finished." --timeout 20000 >/dev/null ||
  sx_fail "the scan did not end: $(drv read-text -w "$W" --name sc_status)"
# Both bad values counted by the scan (the protection's reaction to the scan's own removals may
# take e2 first: it is written as its entry is).
sx_assert_eq "2 2 0 2" "$(sx_scan_counters)" "counters (new, bad values, bad programs, total)"
for v in e1 e2 e5; do sx_has_value "$HKCU_RUN" $v && sx_fail "value $v is still in autostart"; done
for v in e3 e4 t6; do sx_has_value "$HKCU_RUN" $v || sx_fail "value $v is gone from autostart"; done
sx_assert_eq "$root\\sxexpanded.exe|%SystemRoot%\\sxwritten.exe|$root\\sxnew.exe" "$(sx_list_entries "$black")" \
  "the Black List after the decision"
sx_assert_eq "$EXE|$root\\sxgood.exe|%SystemRoot%\\sxgoodtoo.exe|%SystemRoot%\\sxexpanded.exe" \
  "$(sx_list_entries "$white")" "the White List after keeping the text value"

# --- Automatic Protection: a black-listed expandable value goes as soon as it is written ---
expand_value p1 '%SystemRoot%\sxwritten.exe'
expand_value p2 '"%SystemRoot%\sxnew.exe"'
gone_within p1 20 || sx_fail "the value whose written form is black-listed stayed"
gone_within p2 20 || sx_fail "the value whose expanded form is black-listed stayed"
for v in e3 e4 t6; do sx_has_value "$HKCU_RUN" $v || sx_fail "value $v went with the protection's reaction"; done
sx_pass
