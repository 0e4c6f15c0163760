#!/usr/bin/env bash
# The reboot-delete road of the 32-bit programs on 64-bit Windows, for real: "Remove!" clicked
# with the mouse registers "del.exe -s", the forced reboot ends the prefix's session and the next
# boot runs it. The listed file in the real System32 goes, its SysWOW64 namesake stays, and a
# listed file that is not there stays on the list for the user to see.
source "$(dirname "$0")/lib.sh"
sx_init wow64_reboot_delete --win64
sx_install

doomed='C:\Windows\System32\sxdoomed64.exe'
missing='C:\Apps\Gone\sxmissing.exe'
namesake=$(sx_unix 'C:\Windows\SysWOW64\sxdoomed64.exe')
sx_place_sleeper64 "$doomed"
echo "innocent 32-bit namesake" >"$namesake"
cp "$namesake" "$SX_DIR/namesake"
delete_list=$(sx_user_file _delete.snx)
sx_write_ini "$(sx_user_file .snx)" settings sett_autorun=0 sett_autoupdate=0 sett_autoscan=0 sett_closescan=0 \
  sett_addicon=0 sett_autoremovebadkeys=0 sett_autoremovebadapps=0
sx_write_ini "$delete_list" list "0=$doomed" "1=$missing"

sx_start sentinox.exe
app=$SX_LAST_PID
sx_wait_started
sx_x_click_tab -w "$W" --name Engine --tab Tools
sx_x_click -w "$W" --name RemoveAppsBtn
drv answer-box -w Warning --text-part "Your system is about to be restarted." --button ok --no-wait

# Wine's own restart after the forced reboot may have run RunOnce already.
sx_wait_reboot "$app"
if [ -e "$(sx_unix "$doomed")" ]; then
  sx_log "restarting the prefix"
  wineboot >/dev/null 2>&1 || true
  for _ in $(seq 300); do [ -e "$(sx_unix "$doomed")" ] || break; sleep 0.1; done
fi

sx_assert_no_file "$(sx_unix "$doomed")" "the listed file in the real System32 after the reboot"
cmp -s "$SX_DIR/namesake" "$namesake" || sx_fail "del.exe touched the SysWOW64 namesake"
sx_assert_eq "$missing" "$(sx_list_entries "$delete_list")" "the delete list after the reboot"
sx_pass
