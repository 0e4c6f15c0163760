#!/usr/bin/env bash
# REG_EXPAND_SZ autostart values on 64-bit Windows are expanded as the 64-bit program that starts
# them at log-on expands them: %ProgramFiles% and %CommonProgramFiles% are the 64-bit folders,
# not the "(x86)" ones this 32-bit program's own environment holds. So a value naming a
# black-listed program by %ProgramFiles% is found and removed, and a new one is shown and
# black-listed by the path it really starts. "Scan System" and the decision clicked by hand.
source "$(dirname "$0")/lib.sh"
sx_init expanded_values64 --win64
sx_install

programs=$("$SX_WINE64" cmd /c 'echo %ProgramFiles%' | tr -d '\r')
common=$("$SX_WINE64" cmd /c 'echo %CommonProgramFiles%' | tr -d '\r')
sx_assert_eq 'C:\Program Files' "$programs" "the 64-bit %ProgramFiles%"
sx_assert_eq 'C:\Program Files (x86)' "$(sx_wine cmd /c 'echo %ProgramFiles%' | tr -d '\r')" "the 32-bit %ProgramFiles%"

sx_write_ini "$(sx_user_file .snx)" settings sett_autorun=0 sett_autoupdate=0 sett_autoscan=0 sett_closescan=0 \
  sett_scanregistry=1 sett_scanmemory=0 sett_removebadkeys=1 sett_removebadapps=0 sett_besilent=1 sett_addicon=0 \
  sett_autoremovebadkeys=0 sett_autoremovebadapps=0
sx_write_ini "$(sx_user_file _white.snx)" list "0=$EXE"
sx_write_ini "$(sx_user_file _black.snx)" list "0=$programs\\Evil\\sxevil.exe"
sx_reg add "$HKCU_RUN" /v SxEvil /t REG_EXPAND_SZ /d '"%ProgramFiles%\Evil\sxevil.exe" -hide' /f
sx_reg add "$HKCU_RUN" /v SxNew /t REG_EXPAND_SZ /d '%CommonProgramFiles%\Tool\sxnew.exe' /f

sx_start sentinox.exe
sx_wait_started
sx_x_rest -w "$W"
sx_x_click_tab -w "$W" --name Engine --tab Scanning
sx_x_click -w "$W" --name ScanSystemBtn
sx_next_dialog "$NEW" sxnew.exe "$common\\Tool\\"
sx_x_click --handle "$SX_DIALOG" --name ns_notkeep
sx_x_click --handle "$SX_DIALOG" --name lns_black
sx_assert_eq 1 "$(drv is-checked --handle "$SX_DIALOG" --name lns_black)" "Add to the Black List ticked"
sx_x_click --handle "$SX_DIALOG" --name Button18
drv wait-window --handle "$SX_DIALOG" --state gone >/dev/null
drv wait-text -w "$W" --name sc_status --equals "Scan finished." --timeout 20000 >/dev/null ||
  sx_fail "the scan did not end: $(drv read-text -w "$W" --name sc_status)"

sx_assert_eq "1 1 0 1" "$(sx_scan_counters)" "counters (new, bad values, bad programs, total)"
sx_has_value "$HKCU_RUN" SxEvil && sx_fail "the value starting the black-listed 64-bit path is still there"
sx_has_value "$HKCU_RUN" SxNew && sx_fail "the value removed from autostart is still there"
sx_assert_eq "$programs\\Evil\\sxevil.exe|$common\\Tool\\sxnew.exe" "$(sx_list_entries "$(sx_user_file _black.snx)")" \
  "the Black List holds the path the value starts"
sx_pass
