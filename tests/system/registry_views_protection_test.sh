#!/usr/bin/env bash
# Registry Automatic Protection on 64-bit Windows watches HKLM Run and RunOnce in both registry
# views: a black-listed value another process writes into the 64-bit view (which the 32-bit
# program does not see by default, and which log-on runs all the same) goes at once, two written
# together both go, and the 32-bit view and HKCU stay watched; values nobody listed stay.
source "$(dirname "$0")/lib.sh"
sx_init registry_views_protection --win64
sx_install

HKLM_RUN='HKLM\Software\Microsoft\Windows\CurrentVersion\Run'
HKLM_ONCE='HKLM\Software\Microsoft\Windows\CurrentVersion\RunOnce'
bad='C:\Bad\sxbad.exe'
second='C:\Bad\sxsecond.exe'

# Waits until the value has gone from the view, writing it again while it stands: a monitor's
# worker arms its notification only once it runs, and a write before that goes unseen.
gone_from() {  # VIEW KEY NAME DATA
  local i
  for i in $(seq 150); do
    "sx_has_value$1" "$2" "$3" || return 0
    [ $((i % 25)) -eq 0 ] && "sx_reg$1" add "$2" /v "$3" /d "$4" /f
    sleep 0.2
  done
  sx_fail "the black-listed value $3 stayed in the $1-bit view of $2"
}

sx_write_ini "$(sx_user_file .snx)" settings sett_autoremovebadkeys=1 sett_autoremovebadapps=0
sx_write_ini "$(sx_user_file _black.snx)" list "0=$bad" "1=$second"
sx_reg64 add "$HKLM_RUN" /v SxGood /d 'C:\Good\sxgood.exe' /f

sx_start sentinox.exe
sx_wait_started
sx_wait_notification "Registry Automatic Protection enabled."

sx_reg64 add "$HKLM_RUN" /v SxBad /d "\"$bad\"" /f
gone_from 64 "$HKLM_RUN" SxBad "\"$bad\""
sx_reg64 add "$HKLM_ONCE" /v SxBad /d "$bad" /f
gone_from 64 "$HKLM_ONCE" SxBad "$bad"
sx_reg32 add "$HKLM_RUN" /v SxBad /d "$bad" /f
gone_from 32 "$HKLM_RUN" SxBad "$bad"
sx_reg32 add "$HKLM_ONCE" /v SxBad /d "$bad" /f
gone_from 32 "$HKLM_ONCE" SxBad "$bad"
sx_reg add "$HKCU_RUN" /v SxBad /d "$bad" /f
gone_from 64 "$HKCU_RUN" SxBad "$bad"

# Two black-listed programs written by one 64-bit process at once: both go.
reg_file="$(sx_unix 'C:\Apps')/two.reg"
mkdir -p "$(dirname "$reg_file")"
{
  printf 'REGEDIT4\r\n\r\n[HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Windows\\CurrentVersion\\Run]\r\n'
  printf '"SxFirst"="%s"\r\n' "${bad//\\/\\\\}"
  printf '"SxSecond"="%s"\r\n' "${second//\\/\\\\}"
} >"$reg_file"
"$SX_WINE64" regedit /s 'C:\Apps\two.reg' >/dev/null 2>&1 || sx_fail "regedit /s two.reg failed"
sx_has_value32 "$HKLM_RUN" SxFirst && sx_fail "the 64-bit regedit wrote into the 32-bit view"
gone_from 64 "$HKLM_RUN" SxFirst "$bad"
gone_from 64 "$HKLM_RUN" SxSecond "$second"

sx_has_value64 "$HKLM_RUN" SxGood || sx_fail "the value nobody listed is gone"
sx_pass
