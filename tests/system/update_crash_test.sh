#!/usr/bin/env bash
# An update ended hard at any moment, and repaired by the next start of either program:
# a scripted site offers an archive that replaces update.exe, Varnel2.dll and sentinox.exe and
# puts files into an old and into new subfolders. A dry run records every file event the update
# makes in the installation (inotify); then, at chosen events spread over extraction,
# replacement and clean-up, the updater is killed (SIGKILL of its Linux process), and in a
# second round the whole prefix is stopped (wineserver -k). After each kill nothing of the
# installation is missing; after the next start of update.exe (the site offering nothing new)
# or of sentinox.exe, the installation is whole old or whole new, with nothing of the update
# left in any folder, and the main program runs.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/update_lib.sh"
sx_init update_crash
sx_install
upd_server_start
upd_write_settings 5
# The main program's own check at start stays off: only the updater talks to the site here.
sed -i 's/sett_autoupdate=1/sett_autoupdate=0/' "$(upd_settings_file)"
MAIN="Sentinox Control Center"
list6='{"body": "[sentinox]\r\nupdate=6\r\n"}'
list5='{"body": "[sentinox]\r\nupdate=5\r\n"}'

# The old installation: the programs, and a data folder the archive adds to.
mkdir -p "$SX_INSTALL/data"
printf 'old a\r\n' >"$SX_INSTALL/data/a.txt"
printf 'not in the update\r\n' >"$SX_INSTALL/data/old-only.txt"
pristine="$SX_DIR/pristine"
rm -rf "$pristine" && cp -a "$SX_INSTALL" "$pristine"

# The update: the three programs with a marker appended (they still run), and data files in
# the old folder, in new folders below it and in a new folder of its own. Enough small files
# that a kill meant for the middle of the replacement lands there, whatever the latency of the
# watcher; sentinox.exe comes last, so it is still to go in at those kills.
stage="$SX_DIR/stage"
rm -rf "$stage" && mkdir -p "$stage/data/sub" "$stage/data/more" "$stage/extra/deep"
for f in update.exe Varnel2.dll sentinox.exe; do
  cp "$SX_INSTALL/$f" "$stage/$f"
  printf 'SENTINOX-UPDATE-MARKER-%s-%s' "$f" "$RANDOM$RANDOM" >>"$stage/$f"
done
printf 'new a\r\n' >"$stage/data/a.txt"
for i in $(seq 100); do printf 'new file %s\r\n' "$i" >"$stage/data/sub/n$i.txt"; done
for i in $(seq 100); do printf 'more %s\r\n' "$i" >"$stage/data/more/m$i.txt"; done
head -c 3000000 /dev/urandom >"$stage/extra/deep/big.bin"
printf 'new c\r\n' >"$stage/extra/deep/c.txt"
python3 - "$stage" "$SX_DIR/update.zip" <<'EOF'
import os, sys, zipfile
stage, path = sys.argv[1], sys.argv[2]
names = (["data/a.txt", "data/sub/"] + ["data/sub/n%d.txt" % i for i in range(1, 101)] + ["update.exe", "Varnel2.dll"]
         + ["extra/deep/big.bin", "extra/deep/c.txt"] + ["data/more/m%d.txt" % i for i in range(1, 101)] + ["sentinox.exe"])
with zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED) as z:
    for name in names:
        z.write(os.path.join(stage, name), name)
EOF

# Every file and folder of the installation with its checksum, but the downloads and working copies the
# updater keeps.
installation() {
  (cd "$SX_INSTALL" && find . -mindepth 1 -path ./~sxcopy -prune -o ! -name update.zip ! -name updatelist.txt -printf '%y %p\n' | sort |
    while read -r kind path; do
      if [ "$kind" = f ]; then printf '%s %s\n' "$path" "$(sha256sum <"$path" | cut -c1-16)"; else printf '%s/\n' "$path"; fi
    done)
}
old_names=$(cd "$pristine" && find . -mindepth 1 | sort)

stop_all() { sx_kill_programs 'sentinox\.exe|update\.exe'; }
restore_old() {
  stop_all
  rm -rf "$SX_INSTALL" && cp -a "$pristine" "$SX_INSTALL"
}

# The user answers the updater as it asks; runs in the background, and ends with the updater.
answer_updater() {
  drv answer-box -w "Update" --text "Local File is about to be replaced." --button ok --timeout 60000 >/dev/null || return 0
  drv click -w "Confirm" --text "Yes to &All" --timeout 60000 >/dev/null || return 0
  drv answer-box -w "Update" --text "Update complete." --button ok --timeout 60000 >/dev/null || true
}
end_answerer() {  # PID: the answering shell and the driver it waits on
  local child
  for child in $(pgrep -P "$1" 2>/dev/null); do kill "$child" 2>/dev/null || true; done
  kill "$1" 2>/dev/null || true
  wait "$1" 2>/dev/null || true
}

# One update from the running old main program to its end or to event N; the events in LOG.
run_update() {  # N MODE LOG
  restore_old
  upd_script "{\"update.txt\": [$list6], \"sentinoxupdate.zip\": [{\"file\": \"$SX_DIR/update.zip\"}]}"
  # Running is all it needs to be: the update stops it.
  sx_start sentinox.exe
  drv wait-window -w "$MAIN" --state visible --timeout 60000 >/dev/null
  rm -f "$SX_DIR/watch.ready" "$SX_DIR/watch.stop"
  python3 "$SX_ROOT/tests/system/inotify_kill.py" --root "$SX_INSTALL" --count "$1" --mode "$2" --prefix "$WINEPREFIX" \
    --wineserver "$SX_WINESERVER" --log "$3" --ready "$SX_DIR/watch.ready" --stop "$SX_DIR/watch.stop" --timeout 120 &
  local watcher=$! i
  for i in $(seq 100); do [ -s "$SX_DIR/watch.ready" ] && break; sleep 0.05; done
  sx_start update.exe
  answer_updater &
  local answerer=$!
  if [ "$1" = 0 ]; then
    wait "$answerer"
    upd_wait_no_window "Update" 30 "dry run: the updater ends"
    touch "$SX_DIR/watch.stop"
    wait "$watcher" || sx_fail "dry run: the watcher"
  else
    wait "$watcher" || sx_fail "event $1 never came: $(tail -n 3 "$3")"
    end_answerer "$answerer"
  fi
}

# --- the dry run: the update's events, and the whole new installation -------------------------
whole_old=$(restore_old; installation)
run_update 0 update "$SX_DIR/events.log"
whole_new=$(installation)
sx_assert_eq "$(cat "$stage/sentinox.exe" | sha256sum | cut -c1-16)" \
  "$(sha256sum <"$SX_INSTALL/sentinox.exe" | cut -c1-16)" "dry run: the new main program"
[ "$whole_new" != "$whole_old" ] || sx_fail "dry run: nothing changed"

# Kill points from the dry run: where each phase of the update stands.
event_of() {  # EXTENDED_REGEX [NTH]
  grep -E "$1" "$SX_DIR/events.log" | sed -n "${2:-1}p" | cut -d' ' -f1
}
staged=$(grep -cE '^[0-9]+ create ~sxupdate/~sx[0-9a-fA-F]+\.tmp$' "$SX_DIR/events.log" || true)
points=(
  "$(event_of '^[0-9]+ create ~sxupdate/~sx' $((staged / 2)))"   # half the items decoded
  "$(event_of '^[0-9]+ create ~sxupdate/~sx' "$staged")"          # the last item decoded
  "$(event_of '^[0-9]+ moved-to data/sub/n50\.txt$')"             # new files going in, update.exe still old
  "$(event_of '^[0-9]+ moved-to data/more/m50\.txt$')"            # update.exe new, sentinox.exe still old
  "$(event_of '^[0-9]+ delete ~sxupdate/old/')"                   # clean-up begun
  "$(event_of '^[0-9]+ delete ~sxupdate\.rec$')"                  # the record gone, the last message due
)
for p in "${points[@]}"; do [ -n "$p" ] || sx_fail "a kill point is missing from the dry run: $(cat "$SX_DIR/events.log")"; done
sx_log "kill points: ${points[*]} of $(wc -l <"$SX_DIR/events.log") events ($staged items staged)"

# --- the kills ----------------------------------------------------------------------------------
check_after_kill() {  # WHAT
  local name
  while read -r name; do
    [ -e "$SX_INSTALL/$name" ] || sx_fail "$1: $name is missing after the kill"
  done <<<"$old_names"
}
next_start_repairs() {  # PROGRAM WHAT
  upd_script "{\"update.txt\": [$list5]}"
  if [ "$1" = update.exe ]; then
    sx_start update.exe
    drv answer-box -w "Update" --text "There are no updates available." --button ok --timeout 60000 >/dev/null
    upd_wait_no_window "Update" 30 "$2: the updater ends"
  else
    sx_start sentinox.exe
    # Its repair is done once the record is gone (a main program already running gets the
    # hand-over and shows nothing new); a kill before the record leaves nothing to repair.
    local i
    for i in $(seq 300); do [ -e "$SX_INSTALL/~sxupdate.rec" ] || break; sleep 0.2; done
    [ ! -e "$SX_INSTALL/~sxupdate.rec" ] || sx_fail "$2: the record is still there"
  fi
  drv wait-window -w "$MAIN" --state visible --timeout 60000 >/dev/null || sx_fail "$2: the main program does not run"
  local now
  now=$(installation)
  if [ "$now" != "$whole_old" ] && [ "$now" != "$whole_new" ]; then
    sx_fail "$2: neither whole old nor whole new:
$(diff <(echo "$whole_new") <(echo "$now") || true)"
  fi
  sx_log "$2: whole $([ "$now" = "$whole_new" ] && echo new || echo old)"
}

run=0
for mode in update prefix; do
  for i in "${!points[@]}"; do
    # The whole prefix stopped: a few points, where the record is on the disk.
    if [ "$mode" = prefix ] && [ "$i" != 0 ] && [ "$i" != 3 ]; then continue; fi
    run=$((run + 1))
    next=update.exe
    [ $((run % 2)) = 0 ] && next=sentinox.exe
    what="$mode kill at event ${points[$i]}, then $next"
    run_update "${points[$i]}" "$mode" "$SX_DIR/kill$run.log"
    sx_log "$what: $(tail -n 2 "$SX_DIR/kill$run.log" | head -n 1); staged items not in yet: $(find "$SX_INSTALL/~sxupdate" -maxdepth 1 -name '~sx*.tmp' 2>/dev/null | wc -l)"
    [ "$mode" = update ] && upd_wait_no_window "Update" 30 "$what: the killed updater's window"
    check_after_kill "$what"
    next_start_repairs "$next" "$what"
  done
done
stop_all
sx_pass
