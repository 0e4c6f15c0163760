#!/usr/bin/env bash
# The main window and the decision dialogs driven the way a person does, with keys and clicks
# through the X server (no message is posted to a control): Tab and Shift+Tab walk the tab stops
# that show, tab strips included; a page switch by menu label, by tab, by Ctrl+Tab or by the arrow
# keys on the tab strip takes the focus from the old page to the new page's first tab stop (a
# focused tab strip keeps it), so Space and Enter act on a button that shows and never on one of
# a hidden page (Space there once hung the program); Ctrl+Tab switches the page control that
# holds the focus; Alt+F4 and Escape leave a decision dialog open, Enter is its "Ok"; Alt+F4
# closes the main window and ends the program.
source "$(dirname "$0")/lib.sh"
sx_init window_input
sx_install

runs=0
waiting=0   # a new program waits in autostart for the next scan

sx_write_ini "$(sx_user_file .snx)" settings sett_autorun=0 sett_autoupdate=0 sett_autoscan=0 sett_closescan=0 \
  sett_scanregistry=1 sett_scanmemory=1 sett_besilent=1 sett_removebadkeys=0 sett_removebadapps=0
sx_start sentinox.exe
pid=$SX_LAST_PID
sx_wait_started
sx_x_rest -w "$W"

keys() { sx_x_keys -w "$W" -- "$@"; }
walk() {  # KEY NAME... : the key moves the focus to each control in turn
  local key=$1 name
  shift
  for name in "$@"; do
    keys "$key"
    sx_wait_focus -w "$W" "$name"
  done
}
page() { sx_wait_output "$1" "the page shown" drv get-index -w "$W" --name Engine; }
page_of() { sx_wait_output "$2" "the page of $1" drv get-index -w "$W" --name "$1"; }
# A new program in autostart, so the next scan asks about it: a dialog proves the scan ran.
new_program() {
  [ "$waiting" = 1 ] && return
  runs=$((runs + 1))
  sx_reg add "$HKCU_RUN" /v "SxKeys$runs" /d "C:\\Apps\\Keys$runs\\sxkeys$runs.exe" /f
  waiting=1
}
# The key makes the focused button start a scan: the decision dialog comes, stays open through
# Alt+F4 and Escape, and goes with Enter ("Ok", its default button; the program is kept).
scan_by_key() {  # KEY WHAT
  local dialog
  new_program
  keys "$1"
  dialog=$(drv wait-window -w "$NEW" --state visible | tr -d '\r') || sx_fail "$2: no decision dialog: the button was not clicked"
  sx_x_rest --handle "$dialog"
  sx_wait_focus --handle "$dialog" lns_keep
  sx_x_keys --handle "$dialog" -- alt+F4 Escape
  sx_assert_eq 1 "$(drv is-visible --handle "$dialog")" "$2: the decision dialog after Alt+F4 and Escape"
  xdotool key Return
  drv wait-window --handle "$dialog" --state gone >/dev/null || sx_fail "$2: Enter did not close the decision dialog"
  sx_wait_output "Scan finished." "$2: the scan's end" drv read-text -w "$W" --name sc_status
  waiting=0
  sx_x_rest -w "$W"
}
# Nothing starts a scan: no decision dialog comes while the new program waits in autostart.
no_scan_by_key() {  # KEY WHAT
  keys "$1"
  sx_holds 2 "$2: a scan started" test "$(drv count-windows -w "$NEW" --visible)" = 0
}

# --- the first tab stop has the focus; Tab and Shift+Tab walk what shows, and wrap -----------
sx_wait_focus -w "$W" Engine
walk Tab notifications HomeScanBtn Engine
walk shift+Tab HomeScanBtn notifications Engine

# --- menu labels: the focus leaves a page that hides (Space on the hidden button hung it) ------
sx_x_click -w "$W" --name FxUrlLabel3                       # "Scanning"
page 2
sx_wait_focus -w "$W" Engine                                  # the tab strip keeps it
walk Tab sc_newregvalues sc_badregvalues sc_apps sc_badapps sc_baditems ScanSystemBtn StopScanBtn Engine
walk shift+Tab StopScanBtn ScanSystemBtn
new_program
sx_x_click -w "$W" --name FxUrlLabel1                       # "Home"
page 0
sx_wait_focus -w "$W" notifications                           # Home's first tab stop
no_scan_by_key space "Space after leaving Scanning by its menu label"
no_scan_by_key Return "Enter after leaving Scanning by its menu label"
walk Tab HomeScanBtn
scan_by_key space "Space on Home's Scan now after a menu label"
# "Scan now" shows the Scanning page from code: the focus went along to its first tab stop.
page 2
sx_wait_focus -w "$W" sc_newregvalues
sx_x_click -w "$W" --name FxUrlLabel1
sx_wait_focus -w "$W" notifications
sx_x_click -w "$W" --name FxUrlLabel3
page 2
sx_wait_focus -w "$W" sc_newregvalues
walk Tab sc_badregvalues sc_apps sc_badapps sc_baditems ScanSystemBtn
scan_by_key Return "Enter on Scan System after a menu label"

# --- a click on a tab: the strip takes the focus and keeps it ----------------------------------
sx_x_click_tab -w "$W" --name Engine --tab Home
page 0
sx_wait_focus -w "$W" Engine
walk Tab notifications HomeScanBtn
sx_x_click_tab -w "$W" --name Engine --tab Scanning
page 2
sx_wait_focus -w "$W" Engine
no_scan_by_key space "Space on the tab strip"
walk shift+Tab StopScanBtn ScanSystemBtn
scan_by_key space "Space on Scan System after a click on its tab"

# --- Ctrl+Tab and the arrows on a focused strip --------------------------------------------------
walk shift+Tab sc_baditems sc_badapps sc_apps sc_badregvalues sc_newregvalues Engine
keys ctrl+Tab                                                 # Scanning -> Trashcan
page 3
sx_wait_focus -w "$W" Engine
keys ctrl+shift+Tab ctrl+shift+Tab                            # -> Scanning -> Settings
page 1
keys Right                                                    # -> Scanning
page 2
walk Tab sc_newregvalues
keys ctrl+Tab                                                 # from inside Scanning: -> Trashcan
page 3
sx_wait_focus -w "$W" trashList                               # Trashcan's first tab stop
keys ctrl+shift+Tab                                           # -> Scanning
page 2
sx_wait_focus -w "$W" sc_newregvalues
walk shift+Tab Engine
keys Left Right                                               # Settings, Scanning again
page 2
walk Tab sc_newregvalues sc_badregvalues sc_apps sc_badapps sc_baditems ScanSystemBtn
scan_by_key Return "Enter on Scan System after the arrow keys on the strip"
# Ctrl+Tab from inside the Settings page's own page control switches that one, not the window's.
walk shift+Tab sc_baditems sc_badapps sc_apps sc_badregvalues sc_newregvalues Engine
keys Left
page 1
walk Tab UiPageControl1 sett_autorun
keys ctrl+Tab
page_of UiPageControl1 1
sx_wait_focus -w "$W" sett_scanregistry
keys ctrl+Tab ctrl+shift+Tab ctrl+shift+Tab
page_of UiPageControl1 0
sx_wait_focus -w "$W" sett_autorun
page 1
keys ctrl+shift+Tab                                           # wraps to the last tab
page_of UiPageControl1 3

# --- Alt+F4 closes the main window, which ends the program ----------------------------------------
keys Escape
sx_assert_eq 1 "$(drv is-visible -w "$W")" "the main window after Escape"
xdotool key alt+F4
sx_gone_within "$pid" 30 || sx_fail "Alt+F4 did not end the program"
sx_pass
