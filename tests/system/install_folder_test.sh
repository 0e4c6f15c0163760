#!/usr/bin/env bash
# The folder a user unpacks runs on a bare Windows: every program and library in it needs only
# DLLs that Windows itself brings, or the ones beside it in the folder. Wine brings more (its own
# zlib1.dll, for one), so a start under Wine cannot show a missing one.
set -euo pipefail
build=${SENTINOX_BUILD:?}
install=$build/install
case "$(basename "$build")" in
  x86_64) objdump=x86_64-w64-mingw32-objdump ;;
  *) objdump=i686-w64-mingw32-objdump ;;
esac
system_dlls='^(advapi32|comctl32|comdlg32|gdi32|kernel32|msvcrt|ole32|oleaut32|psapi|shell32|shlwapi|user32|version|wininet|winmm)\.dll$'

status=0
for program in "$install"/*.exe "$install"/*.dll; do
  while read -r dll; do
    lower=$(printf '%s' "$dll" | tr 'A-Z' 'a-z')
    if [[ "$lower" =~ $system_dlls ]]; then continue; fi
    if [ -n "$(find "$install" -maxdepth 1 -iname "$dll" -print -quit)" ]; then continue; fi
    echo "[install_folder] FAIL: $(basename "$program") needs $dll, which neither Windows nor the folder brings" >&2
    status=1
  done < <("$objdump" -p "$program" | awk '/DLL Name:/ {print $3}')
done
[ "$status" = 0 ] && echo "[install_folder] PASS"
exit $status
