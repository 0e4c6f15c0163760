#!/usr/bin/env bash
# Every page of the main window as the screen shows it, switched with real keys (Ctrl+Tab on the
# window's tab strip, the arrows and Ctrl+Tab on the inner ones of Settings, Tools and Lists):
# each page's first paint equals, pixel for pixel in its page area, its paint when shown again
# and the committed picture in docs/screenshots; and of the frames grabbed while the pages change
# none is erased (the page area lost its controls, the tab control's grey where a page was).
# Pictures go to the test's folder, pictures/, and a failure names them.
source "$(dirname "$0")/lib.sh"
sx_init look_pages
sx_install

PICS="$SX_DIR/pictures"
rm -rf "$PICS"
mkdir -p "$PICS"
FRAMES=(python3 "$SX_ROOT/tests/system/frames.py")
# The page tabs in order, with the names of their pictures in docs/screenshots.
PAGES=(home settings scanning trashcan help update processes about tools lists)

sx_start_for_pictures

rect_of() {  # NAME -> X,Y,W,H on the screen
  local l t w h
  read -r l t w h _ _ < <(drv rect -w "$W" --name "$1")
  echo "$l,$t,$w,$h"
}
SHEET=$(rect_of pgHome)
settle=$(sx_round_trip_command "$W")
switches=0 grabbed=0 pieces=0

# One key, with the frames of RECT grabbed meanwhile; the picture it ends with is PICS/NAME.png.
switch() {  # NAME RECT KEY
  local report
  report=$("${FRAMES[@]}" step --rect "$2" --out "$PICS" --name "$1" --tolerance 40 --settle "$settle" -- xdotool key "$3") ||
    sx_fail "$1 (key $3): $report"
  switches=$((switches + 1))
  grabbed=$((grabbed + $(sed -n 's/.*frames=\([0-9]*\).*/\1/p' <<<"$report")))
  pieces=$((pieces + $(sed -n 's/.*mixed=\([0-9]*\).*/\1/p' <<<"$report")))
}

# Two pictures of one page area are the same, pixel for pixel (outside the masks).
same_picture() {  # A B WHAT [--mask X,Y,W,H]...
  local a=$1 b=$2 what=$3 differ
  shift 3
  differ=$("${FRAMES[@]}" diff "$a" "$b" "$@")
  if [ "$differ" != 0 ]; then
    compare "$a" "$b" "${b%.png}-differs.png" 2>/dev/null || true
    sx_fail "$what: $differ pixels differ: $a against $b (the difference: ${b%.png}-differs.png)"
  fi
}

# The tabs of a page's own page control: each page's first paint (the arrows), then each again
# (the arrows back, Ctrl+Shift+Tab round to the last, Ctrl+Tab to the first), compared. The
# focus comes back to the window's tab strip.
inner_pages() {  # PAGE CONTROL SHEET COUNT
  local page=$1 control=$2 count=$4 rect i
  sx_x_keys -w "$W" -- Tab
  sx_wait_focus -w "$W" "$control"
  rect=$(rect_of "$3")
  "${FRAMES[@]}" grab --rect "$rect" --out "$PICS/first-$page-0.png"
  for ((i = 1; i < count; i++)); do switch "first-$page-$i" "$rect" Right; done
  for ((i = count - 2; i >= 0; i--)); do switch "later-$page-$i" "$rect" Left; done
  switch "later-$page-$((count - 1))" "$rect" ctrl+shift+Tab
  switch "later-$page-0b" "$rect" ctrl+Tab
  for ((i = 0; i < count; i++)); do
    same_picture "$PICS/first-$page-$i.png" "$PICS/later-$page-$i.png" "$page, tab $i of $control: first paint and a later one"
  done
  sx_x_keys -w "$W" -- shift+Tab
  sx_wait_focus -w "$W" Engine
}

# --- round one: every page's first paint ------------------------------------------------------
"${FRAMES[@]}" grab --rect "$SHEET" --out "$PICS/first-home.png"
for page in "${PAGES[@]:1}"; do
  switch "first-$page" "$SHEET" ctrl+Tab
  case $page in
    settings) inner_pages settings UiPageControl1 TabSheet10 4 ;;
    tools) inner_pages tools toolsPages tsDeleteApps 3 ;;
    lists) inner_pages lists listsPages tsWhite 3 ;;
  esac
done
# The running programs' list changes with the programs that run: it is left out.
read -r ml mt mw mh _ _ < <(drv rect -w "$W" --name memList)
IFS=, read -r sl st _ _ <<<"$SHEET"
MEMLIST="$((ml - sl)),$((mt - st)),$mw,$mh"

# --- round two: every page shown again, as it was the first time, and as in docs/screenshots ---
read -r wl wt _ _ _ _ < <(drv rect -w "$W")
IFS=, read -r _ _ sw sh <<<"$SHEET"
for page in "${PAGES[@]}"; do
  switch "later-$page" "$SHEET" ctrl+Tab
  mask=()
  [ "$page" = processes ] && mask=(--mask "$MEMLIST")
  same_picture "$PICS/first-$page.png" "$PICS/later-$page.png" "the $page page: first paint and a later one" "${mask[@]}"
  convert "$SX_ROOT/docs/screenshots/$page.png" -crop "${sw}x${sh}+$((sl - wl))+$((st - wt))" +repage \
    "PNG24:$PICS/committed-$page.png"
  same_picture "$PICS/committed-$page.png" "$PICS/later-$page.png" "the $page page against docs/screenshots/$page.png" "${mask[@]}"
done

[ "$switches" -ge 20 ] || sx_fail "only $switches page switches watched"
sx_log "$switches page switches, $grabbed frames grabbed meanwhile, none erased ($pieces drawn in pieces)"
sx_pass
