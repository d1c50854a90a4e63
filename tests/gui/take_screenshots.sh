#!/usr/bin/env bash
# Takes a picture of each program's window on a virtual X display, for the documentation.
# Usage: xvfb-run -a -s "-screen 0 1024x768x24" tests/gui/take_screenshots.sh BUILD_DIR OUTPUT_DIR
set -euo pipefail
build=$1 out=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$out" "$work/runtime" "$work/wine/drive_c/HTEMP"
chmod 700 "$work/runtime"
export XDG_RUNTIME_DIR="$work/runtime" XDG_CONFIG_HOME="$work/config" WINEPREFIX="$work/wine"

for program in tessaro tessane; do
    cp "$build/shell/$program" "$work/"
    "$work/$program" &
    pid=$!
    window=""
    for _ in $(seq 100); do
        window=$(xdotool search --onlyvisible --name '^Exportar e importar datos entre Horvane' 2>/dev/null | head -1) || true
        [ -n "$window" ] && break
        sleep 0.1
    done
    [ -n "$window" ] || { echo "no window for $program" >&2; kill "$pid"; exit 1; }
    sleep 0.5  # let it paint
    import -window "$window" "$out/$program-window.png"
    kill "$pid"
    wait "$pid" 2>/dev/null || true
done
