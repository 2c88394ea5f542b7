# Sourced by the scripts that run Windows programs under Wine. Sets Wine's environment and
# defines tavro_wine_template DIR, which makes a ready prefix in DIR once (later calls, also
# from parallel processes, wait for it and reuse it). Prefixes for runs are copies of it.
export WINEARCH=win64
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="
# Debian's wine wrapper looks for a 32-bit Wine first and complains; the 64-bit loader is
# what every program here needs.
tavro_wine=/usr/lib/wine/wine64
[ -x "$tavro_wine" ] || tavro_wine=$(command -v wine64 || command -v wine)

tavro_wine_registry_setup() {
  local fonts='HKCU\Software\Wine\Fonts\Replacements'
  "$tavro_wine" reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f
  # A program that crashes ends with its fault code instead of waiting behind a dialog.
  "$tavro_wine" reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f
  "$tavro_wine" reg add "$fonts" /v Arial /d 'Liberation Sans' /f
  "$tavro_wine" reg add "$fonts" /v 'Times New Roman' /d 'Liberation Serif' /f
  "$tavro_wine" reg add "$fonts" /v 'Courier New' /d 'Liberation Mono' /f
  "$tavro_wine" reg add "$fonts" /v 'Arial Black' /d 'Lato Black' /f
}

tavro_wine_template() {
  local dir=$1
  mkdir -p "$(dirname "$dir")"
  (
    flock 9
    [ -f "$dir/.tavro-ready" ] && exit 0
    export WINEPREFIX=$dir
    # No display is needed to make a prefix; a DISPLAY of the caller's must not be touched.
    unset DISPLAY WAYLAND_DISPLAY
    # On a starved machine wineboot has been seen to end with an empty system folder, which
    # leaves every later program of the run failing to load kernel32: such a prefix is made anew.
    local attempt
    for attempt in 1 2 3; do
      rm -rf "$dir"
      mkdir -p "$dir"
      "$tavro_wine" wineboot --init >/dev/null 2>&1 </dev/null
      wineserver -w
      [ -f "$dir/drive_c/windows/system32/kernel32.dll" ] && break
      echo "wine-prefix: wineboot left no kernel32.dll in $dir (attempt $attempt)" >&2
    done
    [ -f "$dir/drive_c/windows/system32/kernel32.dll" ] || exit 1
    tavro_wine_registry_setup >/dev/null 2>&1 </dev/null
    cp /usr/share/wine/fonts/*.ttf "$dir/drive_c/windows/Fonts/" 2>/dev/null || true
    wineserver -w
    touch "$dir/.tavro-ready"
  ) 9>"$dir.lock"
}
