#!/usr/bin/env bash
# No server holds the updater: a site that answers the update list with redirects for ever ends
# it with "Couldn't download the update list." after five of them, and one that trickles the
# archive, a byte at a time far within the silence bound, ends it with "Couldn't download the
# remote file." once a span of the low-speed limit brought too little; the main program
# running and its installation untouched either way.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/update_lib.sh"
sx_init update_bounds
sx_install
upd_server_start
upd_write_settings 5
sed -i 's/sett_autoupdate=1/sett_autoupdate=0/' "$(upd_settings_file)"
LOW_SPEED_SPAN=30   # the product's span, in seconds: fewer than its bytes in it fail a download
list6='{"body": "[sentinox]\r\nupdate=6\r\n"}'

upd_start_main
before=$(upd_installation)

# --- a redirect loop ---------------------------------------------------------------------------
upd_script "{\"update.txt\": [{\"location\": \"$UPD_LIST_URL\"}]}"
: >"$SX_DIR/server.log"
sx_start update.exe
box=$(drv answer-box -w "Update" --button ok --timeout 60000)
sx_assert_contains "$box" "text=Couldn't download the update list." "redirect loop: the message"
upd_wait_no_window "Update" 20 "redirect loop: the updater ends"
sx_assert_eq 6 "$(upd_request_count)" "redirect loop: the first request and five redirects"

# --- a trickling archive ------------------------------------------------------------------------
head -c 200000 /dev/urandom >"$SX_DIR/big.bin"
upd_script "{\"update.txt\": [$list6], \"sentinoxupdate.zip\": [{\"file\": \"$SX_DIR/big.bin\", \"cut\": 100, \"trickle\": 1}]}"
started=$(date +%s)
sx_start update.exe
# The span, and as much again for a loaded machine: the bound is the product's, not the test's.
box=$(drv answer-box -w "Update" --button ok --timeout $((LOW_SPEED_SPAN * 2 * 1000 + 30000)))
sx_assert_contains "$box" "text=Couldn't download the remote file." "trickling archive: the message"
upd_wait_no_window "Update" 20 "trickling archive: the updater ends"
sx_wait_output 0 "trickling archive: update.exe ends" drv count-processes --exe update.exe
sx_log "trickling archive: told after $(($(date +%s) - started)) s"
sx_assert_eq 1 "$(drv count-windows -w "$W")" "the main program still runs"
sx_assert_eq "$before" "$(upd_installation)" "the installation, byte for byte"
sx_pass
