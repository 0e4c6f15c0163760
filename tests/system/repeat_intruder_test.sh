#!/usr/bin/env bash
# A black-listed program that comes back under its own file name, as intruders re-create
# themselves, is removed every time, though the Trashcan already holds that name: by folder
# protection (each birth stored under a free name, "evil0 (2).exe", ...) and by "Move to
# trashcan" on the Processes page; each entry keeps its own stored file ("Regain" takes the
# file of the entry it acts on).
source "$(dirname "$0")/lib.sh"
sx_init repeat_intruder
sx_install

folder='C:\Program Files\SxRepeat'
evil="$folder\\evil0.exe"
again='C:\Apps\Again\sxagain.exe'
trash=$(sx_user_file _trash.snx)
stored="$SX_PERSONAL/Trashcan"
sx_write_ini "$(sx_user_file .snx)" settings sett_autoremovebadapps=1
sx_write_ini "$(sx_user_file _black.snx)" list "0=$evil"
mkdir -p "$(sx_unix "$folder")"
now_ms() { echo $(($(date +%s%N) / 1000000)); }
removed_lines() { drv list-items -w "$W" --name notifications | grep -cxF "Automatically removed intruder ($evil)" || true; }

# One birth: a Windows process of its own writes the file, as the intruder would. A monitor's
# worker watches only once it runs, so fresh files beside it follow while the intruder stays.
birth() {  # N
  local text="$SX_DIR/birth$1.txt" n=0 end=$(($(now_ms) + 30000))
  printf 'birth %s' "$1" >"$text"
  sx_wine cmd /c copy /y "$(sx_wine winepath -w "$text" 2>/dev/null | tr -d '\r')" "$evil" >/dev/null 2>&1 ||
    sx_fail "birth $1: the copy failed"
  while [ -e "$(sx_unix "$evil")" ]; do
    [ "$(now_ms)" -lt "$end" ] || sx_fail "birth $1 is still in place after 30 s: $(drv list-items -w "$W" --name notifications | paste -sd'|')"
    n=$((n + 1))
    sx_wine cmd /c copy /y "$(sx_wine winepath -w "$text" 2>/dev/null | tr -d '\r')" "$folder\\trigger$1.$n.txt" >/dev/null 2>&1
    sleep 0.2
  done
}

sx_start sentinox.exe
sx_wait_started
sx_wait_notification "Important Folders Automatic Protection enabled."

# --- folder protection: four births, four removals ---
for n in 1 2 3 4; do
  birth $n
  for i in $(seq 50); do [ "$(removed_lines)" -ge $n ] && break; sleep 0.1; done
  sx_assert_eq $n "$(removed_lines)" "the Home page lines after birth $n"
done
drv list-items -w "$W" --name notifications | grep -F "Couldn't remove intruder" &&
  sx_fail "a returning intruder was reported as not removed"
sx_assert_eq "$evil|$evil|$evil|$evil" "$(sx_list_entries "$trash")" "the trash list after four births"
for n in 1 2 3 4; do
  name=evil0.exe; [ $n = 1 ] || name="evil0 ($n).exe"
  sx_assert_eq "birth $n" "$(cat "$stored/$name" 2>/dev/null)" "the stored file of birth $n"
done

# --- "Move to trashcan" of a program that comes back under its path ---
drv tab -w "$W" --name Engine --tab Processes
for n in 1 2; do
  sx_place_sleeper "$again"
  sx_start_program "$again"; running=$SX_LAST_PID
  sx_refresh_until_running "$again"
  drv pick -w "$W" --name memList --item "$again"
  drv click -w "$W" --name Button11
  sx_assert_eq 0 "$(drv count-windows -w Sentinox --visible)" "a box after moving the program the $n. time"
  sx_gone_within "$running" 10 || sx_fail "the program moved the $n. time still runs"
  sx_assert_no_file "$(sx_unix "$again")" "the program's file after the $n. move"
done
sx_assert_file "$stored/sxagain.exe" "the first move's stored file"
sx_assert_file "$stored/sxagain (2).exe" "the second move's stored file"

# --- "Regain" takes the stored file of the entry it acts on: the later one ---
drv tab -w "$W" --name Engine --tab Trashcan
drv click -w "$W" --name trashRefreshbtn
drv pick -w "$W" --name trashList --item "$again"
drv click -w "$W" --name Button8 --async
drv answer-box -w Sentinox --text "AApplication was successfully restored." --button ok >/dev/null
sx_assert_file "$(sx_unix "$again")" "the regained program"
sx_assert_no_file "$stored/sxagain (2).exe" "the regained entry's stored file"
sx_assert_file "$stored/sxagain.exe" "the other entry's stored file"
sx_assert_eq "$evil|$evil|$evil|$evil|$again" "$(sx_list_entries "$trash")" "the trash list after Regain"
sx_pass
