# Sourced by scripts/test-windows.sh, with its Wine prefix and check: the
# installer "$installer" installs silently (/S) under Wine, with its
# Start-menu shortcut and its entry in Add/Remove Programs; the installed
# glyphora-cli.exe runs and finds its picture readers; the uninstaller (/S)
# removes the files, the shortcut and the entry.

echo "== the installer under Wine"
installed="$WINEPREFIX/drive_c/Program Files/Glyphora"
shortcut="$WINEPREFIX/drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/Glyphora/Glyphora.lnk"
uninstall_key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Glyphora'
status=0
timeout 300 wine "$installer" /S || status=$?
check "the silent install exits 0" "0" "$status"
check "it installs the programs and their Qt" "yes" "$([ -f "$installed/glyphora.exe" ] &&
    [ -f "$installed/glyphora-cli.exe" ] && [ -f "$installed/platforms/qwindows.dll" ] && echo yes)"
check "it makes the Start-menu shortcut" "yes" "$([ -f "$shortcut" ] && echo yes)"
check "Add/Remove Programs lists it with its uninstaller" \
    "\"C:\\Program Files\\Glyphora\\Uninstall.exe\"" \
    "$(wine reg query "$uninstall_key" /v UninstallString 2>/dev/null | tr -d '\r' |
        sed -n 's/^ *UninstallString *REG_SZ *//p')"
status=0
timeout 120 wine "C:\\Program Files\\Glyphora\\glyphora-cli.exe" --version >"$work/out.txt" 2>&1 || status=$?
check "the installed glyphora-cli.exe --version runs" "0 glyphora-cli $version" \
    "$status $(tr -d '\r' <"$work/out.txt")"
status=0
timeout 120 wine "C:\\Program Files\\Glyphora\\glyphora-cli.exe" import "Z:$pictures/picture.webp" \
    -o "Z:$work/installed.bin" >"$work/out.txt" 2>&1 || status=$?
check "the installed glyphora-cli.exe reads WebP" "0 1024" \
    "$status $(stat -c %s "$work/installed.bin" 2>/dev/null || echo none)"

status=0
timeout 120 wine "C:\\Program Files\\Glyphora\\Uninstall.exe" /S || status=$?
check "the silent uninstall starts" "0" "$status"
# The uninstaller goes on from a copy of itself, which removes the folder.
for _ in $(seq 300); do
    [ -e "$installed" ] || break
    sleep 0.2
done
check "the uninstaller removes the installed folder" "gone" "$([ -e "$installed" ] && echo left || echo gone)"
check "and the shortcut" "gone" "$([ -e "$shortcut" ] && echo left || echo gone)"
check "and the entry in Add/Remove Programs" "gone" \
    "$(wine reg query "$uninstall_key" >/dev/null 2>&1 && echo left || echo gone)"
