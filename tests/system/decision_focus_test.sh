#!/usr/bin/env bash
# Where the focus is in the decision dialogs, as the screen shows it while a person chooses a
# road with the arrow keys (xdotool, no message posted to a control): after every arrow key the
# dotted focus rectangle is on the radio button just chosen and on no other, in the "New
# Software" and in the "Bad Software" dialog.
source "$(dirname "$0")/lib.sh"
sx_init decision_focus
sx_install

badrun='C:\Apps\Bad\sxbadrun.exe'
sx_place_sleeper "$badrun"
sx_start_program "$badrun"
sx_write_ini "$(sx_user_file .snx)" settings sett_autorun=0 sett_autoupdate=0 sett_autoscan=0 sett_closescan=0 \
  sett_scanregistry=1 sett_scanmemory=1 sett_besilent=1 sett_removebadkeys=0 sett_removebadapps=0
sx_write_ini "$(sx_user_file _black.snx)" list "0=$badrun"
sx_reg add "$HKCU_RUN" /v SxFocusNew /d 'C:\Apps\New\sxfocusnew.exe' /f

# How many rows of the control, as the screen shows it, hold a run of at least 8 dark pixels
# two apart: the top and bottom of the dotted rectangle DrawFocusRect draws (no letter has such
# a run).
dotted_rows() {  # HANDLE NAME
  sx_screen_ink --handle "$1" --name "$2" |
    awk '$2 != y { y = $2; px = -9 }
         { run = ($1 == px + 2) ? run + 1 : 1; px = $1; if (run > best[y]) best[y] = run }
         END { n = 0; for (r in best) if (best[r] >= 8) n++; print n }'
}
# The screen shows the focus rectangle on NAME and none on OTHER. The button draws it when the
# focus arrives, the rest when the window's thread gets to painting: look again for a while.
focus_shown() {  # HANDLE NAME OTHER WHAT
  local i on off
  for i in $(seq 50); do
    on=$(dotted_rows "$1" "$2")
    off=$(dotted_rows "$1" "$3")
    [ "$on" -ge 2 ] && [ "$off" = 0 ] && return 0
    sleep 0.2
  done
  sx_fail "$4: the focus rectangle on $2 ($on dotted rows) and not on $3 ($off): not so on the screen"
}
# The key chooses NAME, the focus goes along, and the screen shows its focus rectangle.
arrow() {  # HANDLE KEY NAME OTHER
  sx_x_keys --handle "$1" -- "$2"
  sx_wait_focus --handle "$1" "$3"
  sx_assert_eq 1 "$(drv is-checked --handle "$1" --name "$3")" "$2 chose $3"
  focus_shown "$1" "$3" "$4" "after $2"
}
# The dialog's roads, FIRST chosen and focused at first, SECOND the other: the arrows walk them
# with the rectangle following; Enter is "Ok".
walk_roads() {  # CAPTION FIRST SECOND
  local dialog
  dialog=$(drv wait-window -w "$1" --state visible | tr -d '\r')
  sx_x_rest --handle "$dialog"
  sx_wait_focus --handle "$dialog" "$2"
  focus_shown "$dialog" "$2" "$3" "$1, at first"
  arrow "$dialog" Down "$3" "$2"
  arrow "$dialog" Up "$2" "$3"
  arrow "$dialog" Right "$3" "$2"
  arrow "$dialog" Left "$2" "$3"
  xdotool key Return
  drv wait-window --handle "$dialog" --state gone >/dev/null || sx_fail "$1: Enter did not close it"
}

sx_start sentinox.exe
sx_wait_started
sx_x_rest -w "$W"
sx_x_click -w "$W" --name HomeScanBtn
walk_roads "$NEW" lns_keep ns_notkeep
walk_roads "$BAD" lbs_stop lbs_letrun
sx_wait_output "Scan finished." "the scan's end" drv read-text -w "$W" --name sc_status
sx_pass
