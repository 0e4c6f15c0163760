#!/usr/bin/env bash
# The programs in "C:\Program Files\Sentinox" and a C:\Program.exe that leaves a trace of every
# start: the own autostart value starts sentinox.exe at the next log-on (a session restart), and
# "Remove!" lets del.exe delete its file at the forced reboot; C:\Program.exe never runs.
source "$(dirname "$0")/lib.sh"
sx_init hijack
sx_install
[[ "$SX_INSTALL_WIN" == *" "* ]] || sx_fail "the installation's path has no blank: nothing to hijack"

RUN='HKCU\Software\Microsoft\Windows\CurrentVersion\Run'
runonce='HKLM\Software\Microsoft\Windows\CurrentVersion\RunOnce'
planted=$(sx_unix 'C:\Program.exe')
cp "$SENTINOX_BUILD/bin/sxmarker.exe" "$planted"
marker="$planted.ran"
no_marker() {  # WHAT
  [ ! -e "$marker" ] || sx_fail "$1: C:\\Program.exe ran with: $(cat "$marker")"
}
# The marker program itself leaves its trace: the check above can see one.
sx_wine 'C:\Program.exe' probe
[ -s "$marker" ] || sx_fail "the marker program leaves no trace"
rm -f "$marker"

stop_all() { sx_kill_programs 'sentinox\.exe'; }

# --- the own autostart value, at the next log-on ---
sx_write_ini "$(sx_user_file .snx)" settings "sett_autorun=1"
sx_start sentinox.exe
sx_wait_started
sx_assert_eq "\"$SX_INSTALL_WIN\\sentinox.exe\" -s" "$(sx_reg_query "$RUN" "sentinox.exe -s")" "the own autostart value"
stop_all
# A session restart: the prefix's processes end, and its next start runs the Run values.
"$SX_WINESERVER" -k 2>/dev/null || true
"$SX_WINESERVER" -w 2>/dev/null || true
wineboot >/dev/null 2>&1 || true
for i in $(seq 300); do [ -n "$(sx_prefix_pids 'sentinox\.exe')" ] && break; no_marker "log-on"; sleep 0.1; done
[ -n "$(sx_prefix_pids 'sentinox\.exe')" ] || sx_fail "log-on: sentinox.exe did not start from its autostart value"
drv wait-window -w "$W" --timeout 60000 >/dev/null || sx_fail "log-on: no main window"
no_marker "log-on"
stop_all

# --- "Remove!": del.exe at the forced reboot ---
V=$(sx_unix 'C:\victims')
mkdir -p "$V"
echo one >"$V/one.exe"
sx_write_ini "$(sx_user_file _delete.snx)" list '0=C:\victims\one.exe'
sx_write_ini "$(sx_user_file .snx)" settings "sett_autorun=0"
sx_start sentinox.exe
app=$SX_LAST_PID
sx_wait_started
drv tab -w "$W" --name Engine --tab Tools
drv click -w "$W" --name RemoveAppsBtn --async
drv answer-box -w Warning --button ok --no-wait
sx_wait_reboot "$app"
registered=$(sx_reg_query "$runonce" "del.exe -s") || true
if [ -n "$registered" ]; then
  sx_assert_eq "\"$SX_INSTALL_WIN\\del.exe\" -s" "$registered" "RunOnce value for the next boot"
  wineboot >/dev/null 2>&1 || true
fi
for i in $(seq 300); do [ -e "$V/one.exe" ] || break; sleep 0.1; done
sx_assert_no_file "$V/one.exe" "the listed file after the reboot"
sx_assert_eq "" "$(sx_reg_query "$runonce" "del.exe -s")" "RunOnce after the reboot"
no_marker "reboot"
stop_all
sx_pass
