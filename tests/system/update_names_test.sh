#!/usr/bin/env bash
# Archives as other tools write them, and as a hostile site could: the updater installs an item
# whose UTF-8 name (flag bit 11) the code page holds under that very name, and refuses, every file
# left as it was, an archive with a name the code page cannot hold, one whose items share one
# stream, and one whose names Windows takes for one file ("x.txt", "x.txt.", "X.TXT ").
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/update_lib.sh"
sx_init update_names
sx_install
upd_server_start
upd_write_settings 5
sed -i 's/sett_autoupdate=1/sett_autoupdate=0/' "$(upd_settings_file)"
list6='{"body": "[sentinox]\r\nupdate=6\r\n"}'

python3 - "$SX_DIR" <<'PY'
import struct, sys, zipfile
folder = sys.argv[1]
def archive(name, items):
    with zipfile.ZipFile(f"{folder}/{name}", "w", zipfile.ZIP_DEFLATED) as z:
        for item, data in items:
            z.writestr(item, data)
archive("western.zip", [("notes-western.txt", b"notes"), ("data/caf\u00e9.txt", b"caf\xe9 au lait\r\n")])
archive("foreign.zip", [("notes-foreign.txt", b"notes"), ("data/\u4e16\u754c.txt", b"world")])
archive("aliased.zip", [("x.txt", b"one"), ("x.txt.", b"two"), ("X.TXT ", b"three")])
# Three items of 4 MiB, then the directory pointed at the first one's stream for all three.
archive("shared.zip", [(n, b"A" * 4194304) for n in ("one.txt", "two.txt", "three.txt")])
data = bytearray(open(f"{folder}/shared.zip", "rb").read())
end = data.rfind(b"PK\x05\x06")
at = struct.unpack_from("<I", data, end + 16)[0]
for _ in range(3):
    struct.pack_into("<I", data, at + 42, 0)
    at += 46 + sum(struct.unpack_from("<HHH", data, at + 28))
open(f"{folder}/shared.zip", "wb").write(data)
PY

# Runs the updater on ARCHIVE; FAILURE: a text of the item failure it must show ("" for none).
run_update() {  # ARCHIVE FAILURE
  upd_script "{\"update.txt\": [$list6], \"sentinoxupdate.zip\": [{\"file\": \"$SX_DIR/$1\"}]}"
  sx_start update.exe
  drv answer-box -w "Update" --text "Local File is about to be replaced." --button ok --timeout 30000 >/dev/null
  if [ -n "$2" ]; then
    local failure
    failure=$(drv answer-box -w "Confirm" --text-part "File processing error" --button abort --timeout 30000)
    sx_assert_contains "$failure" "$2" "$1: the item's failure"
  fi
  UPDATE_BOX=$(drv answer-box -w "Update" --button ok --timeout 30000)
  upd_wait_no_window "Update" 20 "$1: the updater ends"
}

refused() {  # ARCHIVE FAILURE
  local before
  before=$(upd_installation)
  run_update "$1" "$2"
  sx_assert_contains "$UPDATE_BOX" "text=The update did not complete: every file was left as it was." "$1: the user is told"
  sx_assert_eq "$before" "$(upd_installation)" "$1: the installation, byte for byte"
  sx_assert_eq "" "$(cd "$SX_INSTALL" && ls -a | grep -Ei '^~sxupdate' || true)" "$1: nothing of the update is left"
}

# A name the code page holds: installed under it, not as "caf+¬.txt".
run_update western.zip ""
sx_assert_contains "$UPDATE_BOX" "text=Update complete." "western.zip: the update completes"
sx_assert_eq "$(printf 'caf\xe9 au lait\r\n')" "$(cat "$SX_INSTALL/data/café.txt")" "western.zip: data\\café.txt"
sx_assert_eq "café.txt" "$(ls "$SX_INSTALL/data")" "western.zip: the one name in data"

refused foreign.zip "Cannot create file"
refused shared.zip "Invalid size or check sum"
refused aliased.zip ""
sx_pass
