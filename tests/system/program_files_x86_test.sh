#!/usr/bin/env bash
# Folder Automatic Protection on 64-bit Windows watches "C:\Program Files (x86)" too, where 32-bit
# programs (this one among them) are installed: a black-listed program dropped there is moved into
# the Trashcan at once, with its Home page line, and no change anywhere else is needed for it.
source "$(dirname "$0")/lib.sh"
sx_init program_files_x86 --win64
sx_install

source_exe='C:\Apps\Source\payload.exe'
folder='C:\Program Files (x86)\SxEvil'
intruder="$folder\\sxevil.exe"
late="$folder\\sxlate.exe"
drop_file() {  # SOURCE_WINDOWS TARGET_WINDOWS: as an intruder would, from a Windows process
  sx_wine cmd /c copy /y "$1" "$2" >/dev/null 2>&1 || sx_fail "copy to $2 failed"
}

sx_write_ini "$(sx_user_file .snx)" settings sett_autoremovebadkeys=0 sett_autoremovebadapps=1
sx_write_ini "$(sx_user_file _black.snx)" list "0=$intruder" "1=$late"
sx_place_sleeper "$source_exe"
sx_wine cmd /c mkdir "$folder" >/dev/null 2>&1 || sx_fail "could not make $folder"

sx_start sentinox.exe
sx_wait_started
sx_wait_notification "Important Folders Automatic Protection enabled."

# The monitor's worker arms its notification only once it runs: fresh files beside the intruder
# while it stays (a new name is the change a folder monitor reports), all in the one folder.
drop_file "$source_exe" "$intruder"
for i in $(seq 150); do
  [ -e "$(sx_unix "$intruder")" ] || break
  [ "$i" -lt 150 ] || sx_fail "the black-listed file in $folder stayed for 30 s"
  drop_file "$source_exe" "$folder\\sxarm$i.txt"
  sleep 0.2
done
sx_wait_notification "Automatically removed intruder ($intruder)"
sx_assert_file "$SX_PERSONAL/Trashcan/sxevil.exe" "the intruder in the Trashcan"

# Still watching: the next one goes by its own drop.
drop_file "$source_exe" "$late"
sx_wait_notification "Automatically removed intruder ($late)"
sx_assert_no_file "$(sx_unix "$late")" "the later intruder"
sx_pass
