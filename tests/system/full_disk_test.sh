#!/usr/bin/env bash
# A full disk under the per-user files: the Personal folder on a small tmpfs, reached through the
# drive letter P: of the prefix ("Personal" set in both "Shell Folders" and "User Shell Folders",
# as a reboot rewrites the one from the other). Every write the disk cannot hold is told, and
# leaves the file and the user's program where they were:
# - "Move to White" of a long path into a White List that needs one more block: told, both lists
#   as they were (the entry still on the Black List);
# - "Save" of the settings: told, no "Configuration saved.", the file as it was;
# - "Move to trashcan" with room for the copy only: told, the program file in its place, no copy
#   in the Trashcan and the trash list as it was.
source "$(dirname "$0")/lib.sh"
sx_init full_disk
sx_install

small="$SX_DIR/personal"
mkdir -p "$small"
mount -t tmpfs -o size=2m tmpfs "$small" || sx_fail "could not mount a tmpfs (this test needs root)"
trap 'rc=$?; umount -l "$small" 2>/dev/null || true; (exit $rc); sx_cleanup' EXIT
ln -sfn "$small" "$WINEPREFIX/dosdevices/p:"
for key in 'Shell Folders' 'User Shell Folders'; do
  sx_reg add "HKCU\\Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\$key" /v Personal /d 'P:\' /f ||
    sx_fail "could not set Personal in $key"
done
SX_PERSONAL=$small
SX_PERSONAL_WIN='P:'
white=$(sx_user_file _white.snx)
black=$(sx_user_file _black.snx)
settings=$(sx_user_file .snx)
trash=$(sx_user_file _trash.snx)

# A White List a few bytes short of a whole 4 KiB block, and a long path to move into it.
entries=("0=$EXE"); i=1
while [ $(( $(printf '%s\r\n' "${entries[@]}" | wc -c) + 8 + 60 )) -lt 4096 ]; do
  entries+=("$i=C:\\apps\\tool-$(printf '%03d' $i)\\program-$(printf '%03d' $i).exe"); i=$((i + 1))
done
sx_write_ini "$white" list "${entries[@]}"
long='C:\apps\a-very-long-program-folder-name-that-crosses-a-block\a-very-long-program-name-too.exe'
sx_write_ini "$black" list "0=$long"
# Settings padded to the end of a block, one key missing so that "Save" makes the file longer.
sx_write_ini "$settings" settings sett_autorun=0 sett_autoupdate=0 sett_autoscan=0 sett_closescan=0 \
  sett_scanregistry=1 sett_scanmemory=1 sett_removebadkeys=1 sett_removebadapps=0 sett_besilent=1 sett_addicon=0 \
  sett_autoremovebadkeys=0
printf '[application]\r\nversion=3.0.6\r\nupdate=5\r\n[notes]\r\n' >>"$settings"
pad=$((4096 - $(wc -c <"$settings") - 10))
printf 'pad=%s\r\n' "$(head -c "$pad" /dev/zero | tr '\0' x)" >>"$settings"
mkdir -p "$small/Trashcan"
app='C:\Apps\Full\sxfull.exe'
sx_place_sleeper "$app"

# The disk filled to its last block, then PAGES blocks given back.
fill() {  # [PAGES]
  rm -f "$small/fill"
  dd if=/dev/zero of="$small/fill" bs=4096 2>/dev/null || true
  [ "${1:-0}" -eq 0 ] || truncate -s $(( $(stat -c %s "$small/fill") - $1 * 4096 )) "$small/fill"
  sync
}
refused() {  # LIST_FILE_SUFFIX: the start of what a refused write of that file says
  printf 'Unable to write to P:\\%s%s: ' "$SX_USERKEY" "$1"
}

fill
sx_start sentinox.exe
sx_wait_started

# --- "Move to White" across a block ---
white_before=$(sx_list_entries "$white")
drv tab -w "$W" --name Engine --tab "Black && White Lists"
drv tab -w "$W" --name listsPages --tab "Black List (unwanted software)"
drv pick -w "$W" --name blackList --item "$long"
drv click -w "$W" --name Button17 --async
drv answer-box -w Sentinox --text-part "$(refused _white.snx)" --button ok >/dev/null
sx_round_trip -w "$W"
sx_assert_eq "$white_before" "$(sx_list_entries "$white")" "the White List after a move the disk could not hold"
sx_assert_eq "$long" "$(sx_list_entries "$black")" "the Black List after a move the disk could not hold"
sx_assert_eq "$white_before" "$(drv list-items -w "$W" --name whiteList | paste -sd'|')" "the White List page"

# --- "Save" ---
settings_before=$(cat "$settings" | od -An -tx1 | tr -d ' \n')
drv tab -w "$W" --name Engine --tab Settings
drv check -w "$W" --name sett_autoscan
drv click -w "$W" --name SaveSettBtn --async
drv answer-box -w Sentinox --text-part "$(refused .snx)" --button ok >/dev/null
sx_round_trip -w "$W"
sx_assert_eq 0 "$(drv count-windows -w Sentinox --visible)" "a box after the refused Save (\"Configuration saved.\"?)"
sx_assert_eq "$settings_before" "$(od -An -tx1 <"$settings" | tr -d ' \n')" "the settings file after a Save the disk could not hold"

# --- "Move to trashcan" with room for the copy only ---
fill $(( ($(stat -c %s "$(sx_unix "$app")") + 4095) / 4096 ))
sx_start_program "$app"; running=$SX_LAST_PID
drv tab -w "$W" --name Engine --tab Processes
sx_refresh_until_running "$app"
drv pick -w "$W" --name memList --item "$app"
drv click -w "$W" --name Button11 --async
drv answer-box -w Sentinox --text-part "$(refused _trash.snx)" --button ok >/dev/null
drv answer-box -w Sentinox --text "Couldn't move this application to the trashcan." --button ok >/dev/null
sx_assert_file "$(sx_unix "$app")" "the program file after a move the trash list could not record"
sx_assert_no_file "$small/Trashcan/sxfull.exe" "a copy in the Trashcan without its entry"
sx_assert_eq "" "$(sx_list_entries "$trash")" "the trash list after the refused move"
sx_assert_eq "" "$(cd "$small" && ls -- *.sxnew 2>/dev/null)" "scratch files left on the full disk"
sx_pass
