# tests/system/lib.sh -- sourced by every system test: a throwaway Wine prefix,
# the installed programs, the driver, assertions and cleanup.
#
#   source "$(dirname "$0")/lib.sh"
#   sx_init mytest                 # fresh prefix $SENTINOX_BUILD/systemtests/mytest/prefix
#   sx_install                     # install/ -> "C:\Program Files\Sentinox", tips dialog off
#   sx_start sentinox.exe          # in the background; sx_run waits and returns the exit code
#   drv wait-window --window "Sentinox Control Center"
#   sx_assert_eq "expected" "$(drv read-text --window ...)" "what it is"
#   sx_pass
#
# A test of the 32-bit programs on 64-bit Windows asks for a 64-bit prefix: sx_init NAME --win64.
# The programs then run under WOW64 from "C:\Program Files (x86)\Sentinox"; sx_reg64/sx_reg32
# write the two registry views, sx_start_program64 starts a 64-bit program. Where the 32-bit
# build cannot run (a host without 32-bit execution, or the x86_64 build) such a test is
# skipped with its reason (exit code SX_SKIP, which ctest counts as skipped).
#
# SENTINOX_BUILD (the build folder) comes from ctest. Every test runs on an Xvfb
# of its own (SX_OWN_DISPLAY=0: on $DISPLAY, to watch it). SX_RUNS_DIR puts the
# test's folder elsewhere than $SENTINOX_BUILD/systemtests (the benchmarks use
# $SENTINOX_BUILD/bench). SX_KEEP=1 keeps the prefix after a pass (it is always
# kept after a failure, for a look inside).
set -euo pipefail

SX_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
: "${SENTINOX_BUILD:?SENTINOX_BUILD must name the build folder}"
# shellcheck source=../../scripts/wine-env
source "$SX_ROOT/scripts/wine-env"

SX_INSTALL_WIN='C:\Program Files\Sentinox'
SX_WIN64=
SX_SKIP=77   # tests/system/CMakeLists.txt: SKIP_RETURN_CODE
SX_PIDS=()
SX_REFUSING=()
SX_STARTED_XVFB=
SX_PASSED=

# What the tests name again and again: the main window's and the decision dialogs' captions,
# the current user's autostart key and the installed main program.
W="Sentinox Control Center"
NEW="New Software"
BAD="Bad Software"
HKCU_RUN='HKCU\Software\Microsoft\Windows\CurrentVersion\Run'
EXE="$SX_INSTALL_WIN\\sentinox.exe"

# --- messages and assertions -------------------------------------------------

sx_log() { echo "[${SX_TEST:-system}] $*" >&2; }

sx_fail() {
  echo "FAIL [${SX_TEST:-system}]: $*" >&2
  exit 1
}

sx_assert_eq() {  # EXPECTED ACTUAL WHAT
  [ "$1" == "$2" ] || sx_fail "$3: expected \"$1\", got \"$2\""
}

sx_assert_contains() {  # HAYSTACK NEEDLE WHAT
  [[ "$1" == *"$2"* ]] || sx_fail "$3: \"$2\" not in \"$1\""
}

sx_assert_file() {  # UNIX_PATH WHAT
  [ -e "$1" ] || sx_fail "$2: $1 does not exist"
}

sx_assert_no_file() {  # UNIX_PATH WHAT
  [ ! -e "$1" ] || sx_fail "$2: $1 still exists"
}

# Runs a command that must fail; prints its output.
sx_assert_fails() {  # WHAT COMMAND...
  local what=$1; shift
  if "$@"; then sx_fail "$what: succeeded, expected a failure"; fi
}

sx_pass() {
  SX_PASSED=1
  echo "PASS [${SX_TEST:-system}]"
}

# Ends a test that cannot run on this machine, with the reason; ctest counts it as skipped.
sx_skip() {  # REASON
  echo "SKIP [${SX_TEST:-system}]: $*"
  SX_PASSED=1
  exit "$SX_SKIP"
}

# --- Wine ----------------------------------------------------------------------

# The build's Windows programs are 32-bit (i386) or, on a machine without
# 32-bit Linux support, possibly 64-bit (AMD64): pick the matching Wine.
sx_pe_machine() {  # UNIX_PATH -> 14c or 8664
  local pe
  pe=$(od -An -tu4 -j60 -N4 "$1" | tr -d ' ')
  od -An -tx2 -j$((pe + 4)) -N2 "$1" | tr -d ' '
}

sx_select_wine() {
  local probe="$SENTINOX_BUILD/bin/sxdriver.exe"
  [ -f "$probe" ] || sx_fail "no $probe: build the sxdriver target first"
  if [ -n "$SX_WIN64" ]; then
    sx_select_wine_wow64
  elif [ "$(sx_pe_machine "$probe")" = 8664 ]; then
    export WINEARCH=win64 WINELOADER=/usr/lib/wine/wine64
    SX_WINE=/usr/lib/wine/wine64
    SX_WINESERVER=/usr/lib/wine/wineserver64
    # wine-env's helpers call these by name.
    wine() { "$SX_WINE" "$@"; }
    wineserver() { "$SX_WINESERVER" "$@"; }
    wineboot() { "$SX_WINE" wineboot "$@"; }
  else
    SX_WINE=wine
    SX_WINESERVER=wineserver
    if ! /usr/lib/wine/wine --version >/dev/null 2>&1; then
      sx_fail "this machine cannot start 32-bit Linux programs (kernel without IA32 emulation), so wine32 cannot run the 32-bit build"
    fi
  fi
}

# A 64-bit prefix with the 32-bit build under WOW64: the 32-bit loader starts our programs, the
# 64-bit one creates the prefix and starts 64-bit programs, and both talk to the 64-bit server.
sx_select_wine_wow64() {
  local probe="$SENTINOX_BUILD/bin/sxdriver.exe"
  [ "$(sx_pe_machine "$probe")" != 8664 ] ||
    sx_skip "this is the x86_64 build; the test runs the 32-bit build under WOW64 in a 64-bit prefix"
  [ "$SENTINOX_TEST_ARCH" = i686 ] && /usr/lib/wine/wine --version >/dev/null 2>&1 ||
    sx_skip "this machine cannot start 32-bit programs (no IA32 emulation in the kernel), so the 32-bit build cannot run under WOW64"
  [ -x /usr/lib/wine/wine64 ] || sx_fail "no /usr/lib/wine/wine64: install wine64 for the 64-bit prefix"
  export WINEARCH=win64 WINESERVER=/usr/lib/wine/wineserver64
  SX_WINE=/usr/lib/wine/wine
  SX_WINE64=/usr/lib/wine/wine64
  SX_WINESERVER=/usr/lib/wine/wineserver64
  # wine-env's helpers call these by name; its shim folder means the 32-bit server.
  wine() { "$SX_WINE" "$@"; }
  wineserver() { "$SX_WINESERVER" "$@"; }
  wineboot() { "$SX_WINE64" wineboot "$@"; }
}

# wine with the test's prefix; the program's output goes where the caller sends it.
sx_wine() { "$SX_WINE" "$@"; }

# Windows path -> Unix path inside the prefix ("C:\a\b" -> .../drive_c/a/b). Letter case is
# Windows': a part that exists in another case is the existing one ("C:\Windows" is .../windows),
# so files put there from Linux land where Windows programs look; missing parts stay as written.
sx_unix() {
  local p=$1 path part match
  path="$WINEPREFIX/drive_$(printf '%s' "${p:0:1}" | tr 'A-Z' 'a-z')"
  local -a parts
  IFS='\' read -r -a parts <<<"${p:2}"
  for part in "${parts[@]}"; do
    [ -n "$part" ] || continue
    if [ ! -e "$path/$part" ] && [ -d "$path" ]; then
      match=$(find "$path" -mindepth 1 -maxdepth 1 -iname "$part" -print -quit 2>/dev/null)
      [ -n "$match" ] && part=${match##*/}
    fi
    path="$path/$part"
  done
  [ "${p: -1}" = '\' ] && path="$path/"
  printf '%s\n' "$path"
}

# --- setup and cleanup ------------------------------------------------------------

sx_init() {  # NAME [--win64]
  SX_TEST=$1
  if [ "${2:-}" = --win64 ]; then
    SX_WIN64=1
    SX_INSTALL_WIN='C:\Program Files (x86)\Sentinox'
    EXE="$SX_INSTALL_WIN\\sentinox.exe"
  fi
  SX_DIR="${SX_RUNS_DIR:-$SENTINOX_BUILD/systemtests}/$SX_TEST"
  export WINEPREFIX="$SX_DIR/prefix"
  mkdir -p "$SX_DIR"
  SX_WINESERVER=true   # until sx_select_wine has chosen (a skip there ends the test first)
  trap sx_cleanup EXIT
  sx_select_wine
  # A display of the test's own: the windows of tests running side by side would otherwise
  # cover each other's screen reads, mouse clicks and drags. SX_OWN_DISPLAY=0 keeps $DISPLAY,
  # to watch a test run.
  if [ "${SX_OWN_DISPLAY:-1}" = 1 ] || [ -z "${DISPLAY:-}" ] || ! xdpyinfo >/dev/null 2>&1; then
    sx_private_display
  fi
  wine_prefix_fresh "$WINEPREFIX"
  SX_INSTALL=$(sx_unix "$SX_INSTALL_WIN")
  SX_WINUSER=$(sx_wine cmd /c 'echo %USERNAME%' 2>/dev/null | tr -d '\r')
  # The Personal folder as the prefix's user sees it ("...\Explorer\Shell Folders", value "Personal").
  SX_PERSONAL_WIN=$(sed -n 's/^"Personal"="\(.*\)"\r\{0,1\}$/\1/p' "$WINEPREFIX/user.reg" | head -n 1 | sed 's/\\\\/\\/g')
  [ -n "$SX_PERSONAL_WIN" ] || SX_PERSONAL_WIN="C:\\users\\$SX_WINUSER\\Documents"
  # A Wine reboot rewrites "Shell Folders" from "User Shell Folders" (there "%USERPROFILE%\...",
  # as the 64-bit side expands it): both name the one folder, so the per-user files stay put.
  if [ -n "$SX_WIN64" ]; then
    local folders='HKCU\Software\Microsoft\Windows\CurrentVersion\Explorer'
    sx_reg64 add "$folders\Shell Folders" /v Personal /d "$SX_PERSONAL_WIN" /f &&
      sx_reg64 add "$folders\User Shell Folders" /v Personal /t REG_EXPAND_SZ /d "$SX_PERSONAL_WIN" /f ||
      sx_fail "could not set the Personal folder"
  fi
  SX_PERSONAL=$(sx_unix "$SX_PERSONAL_WIN")
  # wine_prefix_fresh gave the prefix folders of its own in place of Wine's links to the home folder.
  mkdir -p "$SX_PERSONAL"
  SX_USERKEY=$(printf '%s' "$SX_WINUSER" | tr 'a-z' 'A-Z')   # the per-user files' name part
  sx_log "prefix $WINEPREFIX${SX_WIN64:+ (64-bit)}, user $SX_WINUSER, Personal $SX_PERSONAL_WIN"
}

# A per-user file of the main program: sx_user_file _white.snx (".snx" alone: the settings).
sx_user_file() { printf '%s\n' "$SX_PERSONAL/$SX_USERKEY$1"; }

# An Xvfb of this test's own. -displayfd lets Xvfb pick a free number itself:
# tests started side by side would otherwise race for the same one, and the
# first to finish would take the other's display with it.
sx_private_display() {
  local fdfile="$SX_DIR/xvfb.display" i
  rm -f "$fdfile"
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$fdfile" >/dev/null 2>&1 &
  SX_STARTED_XVFB=$!
  for i in $(seq 100); do
    [ -s "$fdfile" ] && break
    sleep 0.05
  done
  [ -s "$fdfile" ] || sx_fail "Xvfb did not start"
  export DISPLAY=":$(tr -d '\n' <"$fdfile")"
}

sx_cleanup() {
  local rc=$?
  local pid path
  for pid in "${SX_PIDS[@]}"; do kill "$pid" 2>/dev/null || true; done
  for path in "${SX_REFUSING[@]}"; do chattr -i "$path" 2>/dev/null || chmod u+w "$path" 2>/dev/null || true; done
  "$SX_WINESERVER" -k 2>/dev/null || true
  for pid in "${SX_PIDS[@]}"; do wait "$pid" 2>/dev/null || true; done
  [ -n "$SX_STARTED_XVFB" ] && kill "$SX_STARTED_XVFB" 2>/dev/null || true
  if [ -n "$SX_PASSED" ] && [ "${SX_KEEP:-0}" != 1 ]; then
    rm -rf "$WINEPREFIX"
  elif [ -z "$SX_PASSED" ]; then
    [ "$rc" -ne 0 ] || { echo "FAIL [${SX_TEST:-system}]: ended without sx_pass" >&2; rc=1; }
    sx_log "prefix kept for a look: $WINEPREFIX (program output in $SX_DIR/*.log)"
  fi
  exit "$rc"
}

# The tips dialog's show-on-start-up flag of the main program (a DWORD; absent: the tips show).
SX_TIPS_KEY='HKCU\Software\UiControls\TipsStartup'
SX_TIPS_VALUE=Sentinox_tipday

# Copies the install folder into the prefix (or FOLDER, a Windows path) and switches the tips
# dialog off, as a user who unticked it has: every start then goes straight to the main window.
# SX_KEEP_TIPS=1 leaves the flag alone (a fresh prefix has none, so the tips show).
sx_install() {  # [WINDOWS_FOLDER]
  local target
  target=$(sx_unix "${1:-$SX_INSTALL_WIN}")
  [ -d "$SENTINOX_BUILD/install" ] || sx_fail "no $SENTINOX_BUILD/install: build the programs first"
  mkdir -p "$target"
  cp -r "$SENTINOX_BUILD/install/." "$target/"
  [ "${SX_KEEP_TIPS:-0}" = 1 ] || sx_reg add "$SX_TIPS_KEY" /v "$SX_TIPS_VALUE" /t REG_DWORD /d 0 /f \
    || sx_fail "could not switch the tips dialog off"
}

# Starts an installed program in the background; its pid is in SX_LAST_PID,
# its output in $SX_DIR/PROGRAM.log.
sx_start() {  # PROGRAM.exe [ARGS...]
  local program=$1; shift
  # exec: the pid is Wine's own process, so a kill reaches the program itself.
  (exec "$SX_WINE" "$SX_INSTALL_WIN\\$program" "$@" >>"$SX_DIR/$program.log" 2>&1) &
  SX_LAST_PID=$!
  SX_PIDS+=("$SX_LAST_PID")
}

# Runs an installed program to its end and returns its exit code.
sx_run() {  # PROGRAM.exe [ARGS...]
  local program=$1; shift
  sx_wine "$SX_INSTALL_WIN\\$program" "$@"
}

# The test driver (see tests/support/driver/DriverMain.cpp, or `drv help`).
drv() { sx_wine "$SENTINOX_BUILD/bin/sxdriver.exe" "$@"; }

# sx_wait_started: the main window is up and its start-up sequence has opened the
# per-user files (the Home page has its list counts). The window shows before
# that, at its first idle moment the files are opened: a click in between finds
# no list open.
sx_wait_started() {
  local w="Sentinox Control Center" i
  drv wait-window -w "$w" --state visible --timeout 60000 >/dev/null
  for i in $(seq 120); do
    drv list-items -w "$w" --name notifications 2>/dev/null | grep -q "items in the Black List." && return 0
    sleep 0.5
  done
  sx_fail "the main window's start-up did not reach its Home page notifications"
}

# Waits until the main window's Home page shows the line TEXT.
sx_wait_notification() {  # TEXT
  local i
  for i in $(seq 100); do
    drv list-items -w "Sentinox Control Center" --name notifications | grep -qxF "$1" && return 0
    sleep 0.2
  done
  sx_fail "no Home page line \"$1\": $(drv list-items -w "Sentinox Control Center" --name notifications | paste -sd'|')"
}

# The scan's counters on the Scanning page: new values, bad values, running bad programs, total.
sx_scan_counters() {
  local c
  for c in sc_newregvalues sc_badregvalues sc_badapps sc_baditems; do
    drv read-text -w "Sentinox Control Center" --name $c
  done | paste -sd' '
}

# The scan's decision dialogs ("New Software", "Bad Software"). Each decision has a dialog of its
# own with the same caption: the next can appear between two looks, so the one at hand is held by
# its handle. sx_next_dialog waits for the next one and checks the program it asks about.
sx_next_dialog() {  # CAPTION NAME FOLDER ; handle in SX_DIALOG
  local prefix=ns
  [ "$1" = "Bad Software" ] && prefix=bs
  SX_DIALOG=$(drv wait-window -w "$1" --state visible | tr -d '\r')
  sx_assert_eq "$2 $3" \
    "$(drv read-text --handle "$SX_DIALOG" --name ${prefix}_name) $(drv read-text --handle "$SX_DIALOG" --name ${prefix}_path)" \
    "the program the \"$1\" dialog asks about"
}
# "Ok" on the dialog at hand, and its end.
sx_answer_dialog() {
  drv click --handle "$SX_DIALOG" --name Button18
  drv wait-window --handle "$SX_DIALOG" --state gone >/dev/null
}

# Returns once the thread of a window is back in a message loop and has answered a message sent
# now: the handler that ran meanwhile (a click's, a box's answer's) has returned, and what it did
# on that thread is done. Not a wait for posted messages, which a sent one overtakes. WIN as drv
# takes it (-w CAPTION, --handle H, ...).
sx_round_trip() {  # WIN...
  drv post "$@" --msg WM_NULL --send >/dev/null
}

# For what must not happen where nothing marks the moment it would have (a timer that must not
# fire again): COMMAND has to hold at every look for SECONDS, and fails the test at the first
# look where it does not.
sx_holds() {  # SECONDS WHAT COMMAND...
  local end=$(($(date +%s%N) / 1000000 + $1 * 1000)) what=$2
  shift 2
  while [ $(($(date +%s%N) / 1000000)) -lt "$end" ]; do
    "$@" || sx_fail "$what"
  done
}

# A helper program of the build's own bin/ folder, e.g. sxwhoami.exe.
sx_tool() {  # TOOL.exe [ARGS...]
  local tool=$1; shift
  sx_wine "$SENTINOX_BUILD/bin/$tool" "$@"
}

# A copy of the build's sxsleeper.exe at a Windows path of the prefix: a real program to run,
# list, stop and trash under any name.
sx_place_sleeper() {  # WINDOWS_PATH...
  local p
  for p in "$@"; do
    mkdir -p "$(dirname "$(sx_unix "$p")")"
    cp "$SENTINOX_BUILD/bin/sxsleeper.exe" "$(sx_unix "$p")"
  done
}

# Starts a program of the prefix in the background; its pid (Wine's own process) in SX_LAST_PID.
sx_start_program() {  # WINDOWS_PATH [ARGS...]
  local path=$1; shift
  (exec "$SX_WINE" "$path" "$@" >/dev/null 2>&1) &
  SX_LAST_PID=$!
  SX_PIDS+=("$SX_LAST_PID")
}

# A 64-bit program, in a 64-bit prefix: the build's sxsleeper64.exe copied to a Windows path
# (sx_place_sleeper64), started through the 64-bit loader (sx_start_program64).
sx_place_sleeper64() {  # WINDOWS_PATH...
  local p sleeper="$SENTINOX_BUILD/bin/sxsleeper64.exe"
  [ -f "$sleeper" ] || sx_fail "no $sleeper: build with x86_64-w64-mingw32-g++-posix installed"
  for p in "$@"; do
    mkdir -p "$(dirname "$(sx_unix "$p")")"
    cp "$sleeper" "$(sx_unix "$p")"
  done
}
sx_start_program64() {  # WINDOWS_PATH [ARGS...] ; pid in SX_LAST_PID
  [ -n "$SX_WIN64" ] || sx_fail "a 64-bit program needs the 64-bit prefix (sx_init NAME --win64)"
  local path=$1; shift
  (exec "$SX_WINE64" "$path" "$@" >/dev/null 2>&1) &
  SX_LAST_PID=$!
  SX_PIDS+=("$SX_LAST_PID")
}

# Starts a program in the background with its output in a file of its own and waits until it
# writes a line starting with READY (what it says once it is set up); pid in SX_LAST_PID.
sx_start_until_ready() {  # READY WHAT PROGRAM [ARGS...]
  local ready=$1 what=$2 out="$SX_DIR/ready.$RANDOM.out" i
  shift 2
  (exec "$SX_WINE" "$@" >"$out" 2>&1) &
  SX_LAST_PID=$!
  SX_PIDS+=("$SX_LAST_PID")
  for i in $(seq 200); do
    grep -q "^$ready" "$out" 2>/dev/null && return 0
    kill -0 "$SX_LAST_PID" 2>/dev/null || sx_fail "$what ended: $(cat "$out")"
    sleep 0.05
  done
  sx_fail "$what did not report within 10 s"
}

# Clicks "Refresh" on the main window's Processes page until it lists the program's path.
sx_refresh_until_running() {  # WINDOWS_PATH
  local i
  for i in $(seq 50); do
    drv click -w "$W" --name memRefreshbtn
    drv list-items -w "$W" --name memList | grep -qxF "$1" && return 0
    sleep 0.2
  done
  sx_fail "$1 not on the Processes page: $(drv list-items -w "$W" --name memList | paste -sd'|')"
}

# Starts a sleeper copy that denies everyone the right to terminate it, and waits until it does.
sx_start_unstoppable() {  # WINDOWS_PATH ; pid in SX_LAST_PID
  sx_start_until_ready unstoppable "$1 --unstoppable" "$1" --unstoppable
}

# The Linux pids of this prefix's processes whose command line matches the extended regular
# expression (Wine shows a Windows program by its Windows command line).
sx_prefix_pids() {  # REGEX
  local pid
  for pid in $(pgrep -f -- "$1"); do
    tr '\0' '\n' <"/proc/$pid/environ" 2>/dev/null | grep -qxF "WINEPREFIX=$WINEPREFIX" && echo "$pid"
  done
  return 0
}

# Kills this prefix's processes whose command line matches REGEX and waits until they are gone.
sx_kill_programs() {  # REGEX
  local pid i
  for pid in $(sx_prefix_pids "$1"); do kill -9 "$pid" 2>/dev/null || true; done
  for i in $(seq 100); do
    [ -z "$(sx_prefix_pids "$1")" ] && return 0
    sleep 0.1
  done
  sx_fail "the programs ($1) do not end"
}

# True once the process has ended, false when it still runs after SECONDS.
sx_gone_within() {  # PID SECONDS
  local i
  for i in $(seq $(($2 * 10))); do kill -0 "$1" 2>/dev/null || return 0; sleep 0.1; done
  return 1
}

# After "Remove!" answered with OK: the program (PID) has ended with the forced reboot, and so has
# Wine's own restart of the session (a wineboot that ends every process, boots the prefix again
# and may run RunOnce, del.exe with it); then that session is ended too, so the next boot is the
# caller's to start (wineboot) while RunOnce still holds "del.exe -s".
sx_wait_reboot() {  # PID
  local i
  sx_gone_within "$1" 30 || sx_fail "sentinox.exe still runs after the forced reboot"
  for i in $(seq 300); do [ -z "$(sx_prefix_pids 'wineboot\.exe|\\del\.exe')" ] && break; sleep 0.1; done
  [ -z "$(sx_prefix_pids 'wineboot\.exe|\\del\.exe')" ] || sx_fail "Wine's restart after the reboot still runs after 30 s"
  "$SX_WINESERVER" -k 2>/dev/null || true
}

# Opens the tray icon's popup menu and chooses an item (separators not counted):
# Show Sentinox(0) Scan(1) Settings(2) Lists(3) Update(4) Exit(5).
sx_tray_pick() {  # INDEX
  drv tray-click --tip Sentinox --button right
  drv menu-pick --index "$1" --timeout 10000
}

# Starts the driver's hold-file in the background and waits until the file is held.
sx_hold_file() {  # WINDOWS_PATH ; pid in SX_LAST_PID
  sx_start_until_ready held "hold-file $1" "$SENTINOX_BUILD/bin/sxdriver.exe" hold-file --path "$1"
}

# A file of the prefix that refuses every write (sx_refuse_writes) or its deletion
# (sx_refuse_deletion), as an immutable file does: chattr +i where the file system and our
# rights allow it (root), else the file's (or its folder's) write permission taken away,
# which refuses the same to anyone but root. Undone when the test ends.
sx_refuse_writes() {  # UNIX_PATH
  SX_REFUSING+=("$1")
  chattr +i "$1" 2>/dev/null || chmod a-w "$1"
}
sx_refuse_deletion() {  # UNIX_PATH
  if chattr +i "$1" 2>/dev/null; then SX_REFUSING+=("$1"); return 0; fi
  SX_REFUSING+=("$(dirname "$1")")
  chmod a-w "$(dirname "$1")"
}

# --- INI files, from Linux -------------------------------------------------------

# Writes a fresh INI file: sx_write_ini FILE SECTION KEY=VALUE... (CRLF, as Windows writes it).
sx_write_ini() {
  local file=$1 section=$2; shift 2
  mkdir -p "$(dirname "$file")"
  { printf '[%s]\r\n' "$section"; local kv; for kv in "$@"; do printf '%s\r\n' "$kv"; done; } >"$file"
}

# Prints the KEY=VALUE lines of one section (CR removed), in file order.
sx_ini_section() {  # FILE SECTION
  [ -f "$1" ] || return 0
  tr -d '\r' <"$1" | awk -v want="[$2]" '
    /^\[/ { inside = (tolower($0) == tolower(want)); next }
    inside && /=/ { print }'
}

# The used slots of a list file (section "list") in slot order, joined by "|".
sx_list_entries() {  # FILE
  sx_ini_section "$1" list | sort -t= -k1,1n | cut -d= -f2- | paste -sd'|'
}

# Prints one value, or nothing when absent.
sx_ini_get() {  # FILE SECTION KEY
  sx_ini_section "$1" "$2" | awk -F= -v key="$3" 'tolower($1) == tolower(key) { sub(/^[^=]*=/, ""); print; exit }'
}

# --- registry ----------------------------------------------------------------------

sx_reg() { sx_wine reg "$@" >/dev/null 2>&1; }                         # reg add|delete ... /f
# The two registry views of a 64-bit prefix (HKLM\Software differs, HKCU is one key): the
# 64-bit reg.exe through the 64-bit loader, and SysWOW64's, which sees what a 32-bit program
# sees (plain sx_reg there runs the 32-bit one too).
sx_reg64() { "$SX_WINE64" reg "$@" >/dev/null 2>&1; }
sx_reg32() { sx_wine 'C:\windows\syswow64\reg.exe' "$@" >/dev/null 2>&1; }
sx_has_value64() { "$SX_WINE64" reg query "$1" /v "$2" >/dev/null 2>&1; }     # KEY VALUE
sx_has_value32() { sx_wine 'C:\windows\syswow64\reg.exe' query "$1" /v "$2" >/dev/null 2>&1; }
sx_has_value() { sx_wine reg query "$1" /v "$2" >/dev/null 2>&1; }     # KEY VALUE
sx_reg_query() {  # KEY VALUE -> the value's data, or nothing (value names may hold blanks)
  local line rest
  sx_wine reg query "$1" /v "$2" 2>/dev/null | tr -d '\r' | while IFS= read -r line; do
    case "$line" in
      "    $2    REG_"*) rest=${line#"    $2    "}; printf '%s\n' "${rest#*    }"; break ;;
    esac
  done
}

# --- real input through the X server ------------------------------------------------------------

# Keys and clicks as a person makes them: X input events (XTEST, through xdotool), which reach the
# program the way a keyboard's and a mouse's do, with no message posted to a control.
#
# No window manager runs on the test's Xvfb and Wine sets no keyboard focus of its own for a
# window it takes for managed: keys go to the window under the pointer. Between clicks the pointer
# rests on a part of the window that reacts to nothing, its header panel.

# The middle of a control on the screen: "X Y".
sx_x_middle() {  # WIN... --name NAME
  local l t w h
  read -r l t w h _ _ < <(drv rect "$@") || sx_fail "no place on the screen for $*"
  echo "$((l + w / 2)) $((t + h / 2))"
}

# The pointer onto the window's header panel (the main window's and the decision dialogs').
sx_x_rest() {  # WIN...
  local x y
  read -r x y < <(sx_x_middle "$@" --name header)
  xdotool mousemove --sync "$x" "$y"
}

# A left click in the middle of a control, then the pointer back to rest on its window.
sx_x_click() {  # WIN... --name NAME
  local x y
  read -r x y < <(sx_x_middle "$@")
  xdotool mousemove --sync "$x" "$y" click 1
  sx_x_rest "${@:1:$#-2}"
}

# A left click on a tab of a tab control, then the pointer back to rest.
sx_x_click_tab() {  # WIN... --name NAME --tab CAPTION
  local l t w h
  read -r l t w h < <(drv tab-rect "$@") || sx_fail "no tab $*"
  xdotool mousemove --sync "$((l + w / 2))" "$((t + h / 2))" click 1
  sx_x_rest "${@:1:$#-4}"
}

# Keys as xdotool names them (Tab, shift+Tab, ctrl+Tab, space, Return, Escape, alt+F4, Right ...),
# one after the other, each once the window's thread has handled the one before: a key handler
# that hangs fails the test here.
sx_x_keys() {  # WIN... -- KEY...
  local win=()
  while [ "$1" != -- ]; do win+=("$1"); shift; done
  shift
  local key
  for key in "$@"; do
    xdotool key "$key"
    sx_responds "${win[@]}" "after the key $key"
  done
}

# The window's thread answers a message sent now within 10 s, or the test fails: its message
# loop is not stuck.
sx_responds() {  # WIN... WHAT
  local what=${*: -1}
  drv post "${@:1:$#-1}" --msg WM_NULL --send --timeout 10000 >/dev/null 2>&1 ||
    sx_fail "the window does not answer any more ($what): its thread is stuck"
}

# Waits until COMMAND prints EXPECTED (a key's effect is there once the window's thread has read
# the key from the X server, which a message sent meanwhile may overtake); fails after 10 s.
sx_wait_output() {  # EXPECTED WHAT COMMAND...
  local want=$1 what=$2 now i
  shift 2
  for i in $(seq 100); do
    now=$("$@" 2>&1)
    [ "$now" = "$want" ] && return 0
    sleep 0.1
  done
  sx_fail "$what: \"$now\", not \"$want\""
}

# The dark pixels of a control as the screen shows it (grey below half: text, lines, dotted focus
# rectangles), one "X Y" a line in control coordinates, row by row from the top.
sx_screen_ink() {  # WIN... CTL...
  local l t w h
  read -r l t w h _ _ < <(drv rect "$@") || sx_fail "no place on the screen for $*"
  import -window root -crop "${w}x${h}+${l}+${t}" +repage png:- |
    convert png:- -colorspace Gray -threshold 50% -depth 8 txt:- |
    sed -n 's/^\([0-9]*\),\([0-9]*\):.*#000000.*/\1 \2/p'
}

# Waits until the control named NAME has the window's focus.
sx_wait_focus() {  # WIN... NAME
  sx_wait_output "${*: -1}" "the focus" drv focus "${@:1:$#-1}"
}

# The main window as the README's pictures show it: a settings file of its own that asks for no
# update check and no scan at start; the pointer resting on the window, the tab strip focused.
sx_start_for_pictures() {
  local w="Sentinox Control Center"
  sx_write_ini "$(sx_user_file .snx)" settings sett_autorun=0 sett_autoupdate=0 sett_autoscan=0 \
    sett_scanregistry=1 sett_scanmemory=1
  sx_start sentinox.exe
  sx_wait_started
  sx_x_rest -w "$w"
  sx_wait_focus -w "$w" Engine
}

# A shell command for tests/system/frames.py's --settle: a round trip to the window (sx_round_trip),
# failing when its thread does not answer within 10 s.
sx_round_trip_command() {  # CAPTION
  printf "'%s' '%s' post -w '%s' --msg WM_NULL --send --timeout 10000 >/dev/null" "$SX_WINE" "$SENTINOX_BUILD/bin/sxdriver.exe" "$1"
}
