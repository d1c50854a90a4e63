#!/usr/bin/env bash
# Pictures of the window's dialogs for the documentation: the file dialog, "Plantillas Horarias"
# with a long template name and the help opened with F1 beside it, and the dialogs around the runs.
# Usage: xvfb-run -a -s "-screen 0 1024x768x24" tests/gui/take_dialog_screenshots.sh BUILD_DIR OUTPUT_DIR
set -euo pipefail
mkdir -p "$2"
build=$(cd "$1" && pwd) out=$(cd "$2" && pwd)
root=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d)
pid=""
trap '[ -n "$pid" ] && kill "$pid" 2>/dev/null; rm -rf "$work"' EXIT
mkdir -p "$out" "$work/runtime" "$work/wine/drive_c/HTEMP" "$work/sample"
chmod 700 "$work/runtime"
export XDG_RUNTIME_DIR="$work/runtime" XDG_CONFIG_HOME="$work/config" WINEPREFIX="$work/wine"
cp "$build/shell/tessaro" "$build/shell/NIVELEX.DBF" "$work/"
cp "$root/examples/centro.xml" "$work/sample/centro.xml"
touch "$work/sample/ResultadoHorvancentro.xml"
mkdir "$work/sample/Tablas anteriores"

wait_for() {
    local name=$1 window=""
    for _ in $(seq 100); do
        window=$(xdotool search --onlyvisible --name "$name" 2>/dev/null | head -1) || true
        [ -n "$window" ] && { echo "$window"; return 0; }
        sleep 0.1
    done
    echo "no window $name" >&2
    return 1
}

cd "$work/sample"
"$work/tessaro" &
pid=$!
main=$(wait_for '^Exportar e importar datos entre Horvane')
sleep 0.5
xdotool mousemove --window "$main" 142 132 click 1   # the left "Aceptar"
files=$(wait_for '^Archivo XML$')
xdotool windowfocus --sync "$files" 2>/dev/null || true
sleep 1
import -window "$files" "$out/file-dialog.png"
xdotool type --delay 20 "$work/sample/centro.xml"
xdotool key Return
templates=$(wait_for '^Plantillas Horarias$')
xdotool windowfocus --sync "$templates" 2>/dev/null || true
sleep 0.5
xdotool key Tab ctrl+a
xdotool type --delay 20 "4712"
xdotool key F1
wait_for '^Ayuda de Tessaro$' >/dev/null
sleep 1
import -window root "$out/template-dialog-with-help.png"
import -window "$templates" "$out/template-dialog.png"
kill "$pid"
wait "$pid" 2>/dev/null || true
pid=""

# The dialogs around the runs, pictured by the real window's flows on the sample school.
"$build/tests/gui/window_gallery" -platform xcb "$root/examples" "$build/shell/NIVELEX.DBF" "$root/examples/SOLUC.DBF" "$out"
