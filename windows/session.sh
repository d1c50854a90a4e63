# Sourced by the Windows test scripts: a virtual display and a Wine prefix of their own, both gone when
# the script ends however it ends (the prefix's wineserver killed, Xvfb stopped, the folder removed).
#   start_session [PREFIX]   PREFIX: a prefix to reuse (kept afterwards); a fresh one in the scratch
#                            folder otherwise. Sets DISPLAY, WINEPREFIX and $scratch.

session_cleanup() {
  if [ -n "${WINEPREFIX:-}" ] && [ -d "$WINEPREFIX" ]; then
    wineserver -k 2>/dev/null || true
    wineserver -w 2>/dev/null || true
  fi
  [ -n "${xvfb_pid:-}" ] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
  [ -n "${scratch:-}" ] && rm -rf "$scratch"
  return 0
}

start_session() {
  scratch=$(mktemp -d)
  trap session_cleanup EXIT
  # Xvfb picks a free display itself and says which; no lock-file race with a parallel test.
  Xvfb -displayfd 1 -screen 0 1024x768x24 -nolisten tcp >"$scratch/display" 2>"$scratch/xvfb.log" &
  xvfb_pid=$!
  for _ in $(seq 100); do [ -s "$scratch/display" ] && break; sleep 0.1; done
  [ -s "$scratch/display" ] || { echo "Xvfb no arrancó: $(cat "$scratch/xvfb.log")" >&2; exit 1; }
  export DISPLAY=:$(head -n1 "$scratch/display")
  export WINEPREFIX=${1:-$scratch/prefix}
  export WINEDEBUG=${WINEDEBUG:--all}
  # No Mono or Gecko dialogs, and no menu entries or file associations written into the user's home.
  export WINEDLLOVERRIDES="mscoree,mshtml,winemenubuilder.exe="
  wineboot -i >/dev/null 2>&1
  wineserver -w
}
