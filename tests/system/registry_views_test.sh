#!/usr/bin/env bash
# The scan on 64-bit Windows: HKLM Run and RunOnce in both registry views. The 32-bit program
# sees the 32-bit view (Wow6432Node) by default; values of the 64-bit view are started at log-on
# as well, so the scan asks about the new ones there, counts the black-listed ones once and
# removes each from the view it was found in. HKCU's keys are one key in both views: one
# decision per value. "Scan now" clicked and the decisions answered as a person does.
source "$(dirname "$0")/lib.sh"
sx_init registry_views --win64
sx_install

HKLM_RUN='HKLM\Software\Microsoft\Windows\CurrentVersion\Run'
HKLM_ONCE='HKLM\Software\Microsoft\Windows\CurrentVersion\RunOnce'
box_text() { drv read-box "$@" | sed -n 's/^text=//p'; }
answer_ok() {  # CAPTION EXPECTED_TEXT WHAT
  sx_assert_eq "$2" "$(box_text -w "$1")" "$3"
  drv answer-box -w "$1" --button ok >/dev/null
}
click_ok() { sx_x_click --handle "$SX_DIALOG" --name Button18; drv wait-window --handle "$SX_DIALOG" --state gone >/dev/null; }

sx_write_ini "$(sx_user_file .snx)" settings sett_autorun=0 sett_autoupdate=0 sett_autoscan=0 sett_closescan=0 \
  sett_scanregistry=1 sett_scanmemory=0 sett_removebadkeys=1 sett_removebadapps=0 sett_besilent=0 sett_addicon=0 \
  sett_autoremovebadkeys=0 sett_autoremovebadapps=0
sx_write_ini "$(sx_user_file _white.snx)" list "0=$EXE" '1=C:\Apps\Good\sxgood.exe'
sx_write_ini "$(sx_user_file _black.snx)" list '0=C:\Apps\Bad\sxbad64.exe' '1=C:\Apps\Bad\sxbadonce64.exe' \
  '2=C:\Apps\Bad\sxbad32.exe'

sx_reg64 add "$HKLM_RUN" /v SxBad64 /d '"C:\Apps\Bad\sxbad64.exe" -hide' /f
sx_reg64 add "$HKLM_RUN" /v SxNew64 /d 'C:\Apps\New\sxnew64.exe' /f
sx_reg64 add "$HKLM_ONCE" /v SxBadOnce64 /d 'C:\Apps\Bad\sxbadonce64.exe' /f
sx_reg64 add "$HKLM_ONCE" /v SxNewOnce64 /d 'C:\Apps\New\sxnewonce64.exe' /f
sx_reg32 add "$HKLM_RUN" /v SxBad32 /d 'C:\Apps\Bad\sxbad32.exe' /f
sx_reg32 add "$HKLM_RUN" /v SxGood32 /d 'C:\Apps\Good\sxgood.exe' /f
sx_reg add "$HKCU_RUN" /v SxNewCu /d 'C:\Apps\New\sxnewcu.exe /tray' /f
# Seen in its own view only: the views really differ in this prefix.
sx_has_value32 "$HKLM_RUN" SxBad64 && sx_fail "the 64-bit value shows in the 32-bit view: no WOW64 here"

sx_start sentinox.exe
sx_wait_started
sx_x_rest -w "$W"
sx_x_click -w "$W" --name HomeScanBtn
answer_ok Sentinox $'There were 3 new products found. \rPlease decide what to do with them.' "new software of both views"

# HKLM Run, 64-bit view: kept.
sx_next_dialog "$NEW" sxnew64.exe 'C:\Apps\New\'
click_ok
# HKLM RunOnce, 64-bit view: removed from autostart, so from the 64-bit view.
sx_next_dialog "$NEW" sxnewonce64.exe 'C:\Apps\New\'
sx_x_click --handle "$SX_DIALOG" --name ns_notkeep
click_ok
# HKCU Run: one key in both views, one decision.
sx_next_dialog "$NEW" sxnewcu.exe 'C:\Apps\New\'
click_ok
answer_ok Sentinox "Success. All new software is now assigned to proper lists." "after the decisions"
answer_ok Warning "Your machine is infected by 3 bad products." "black-listed values of both views, each once"
drv wait-text -w "$W" --name sc_status --equals "Scan finished." >/dev/null
sx_assert_eq "3 3 0 3" "$(sx_scan_counters)" "counters (new, bad values, bad programs, total)"

for v in SxBad64 SxNewOnce64 SxBadOnce64; do
  sx_has_value64 "$HKLM_RUN" "$v" || sx_has_value64 "$HKLM_ONCE" "$v" && sx_fail "value $v is still in the 64-bit view"
done
sx_has_value32 "$HKLM_RUN" SxBad32 && sx_fail "the black-listed value of the 32-bit view is still there"
sx_has_value64 "$HKLM_RUN" SxNew64 || sx_fail "the kept value of the 64-bit view is gone"
sx_has_value32 "$HKLM_RUN" SxGood32 || sx_fail "the white-listed value of the 32-bit view is gone"
sx_has_value "$HKCU_RUN" SxNewCu || sx_fail "the kept value of HKCU is gone"
sx_assert_eq "$EXE|C:\\Apps\\Good\\sxgood.exe|C:\\Apps\\New\\sxnew64.exe|C:\\Apps\\New\\sxnewcu.exe" \
  "$(sx_list_entries "$(sx_user_file _white.snx)")" "the White List after keeping"

# Nothing left to find in either view.
sx_x_click -w "$W" --name ScanSystemBtn
answer_ok Information $'Scan Areas:\r* Windows Registry\r\rScan Result:\r* No new or bad software found.' "the second scan"
sx_pass
