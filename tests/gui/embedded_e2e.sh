#!/usr/bin/env bash
# The real program end to end on an X display (run under xvfb-run): embedded in a host window of our
# own, with a handle that names no window, and with a host that goes away.
# Usage: embedded_e2e.sh PROGRAM HOST_WINDOW_HELPER TITLE REGION
set -euo pipefail
program=$1 host_helper=$2 title=$3 region=$4
caption="Exportar e importar datos entre Horvane y $region"

work=$(mktemp -d)
pids=()
cleanup() {
    for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
    rm -rf "$work"
}
trap cleanup EXIT
fail() {
    echo "FALLO: $*" >&2
    [ -s "$work/messages.log" ] && sed 's/^/  programa: /' "$work/messages.log" >&2
    exit 1
}

# The program runs from a folder of its own: Horvane.ini is written beside the executable.
mkdir -p "$work/bin" "$work/wine" "$work/runtime" "$work/config"
chmod 700 "$work/runtime"
cp "$program" "$work/bin/"
exe="$work/bin/$(basename "$program")"
export WINEPREFIX="$work/wine" XDG_RUNTIME_DIR="$work/runtime" XDG_CONFIG_HOME="$work/config"
export QT_LOGGING_RULES="tessaro.messages.info=true" QT_MESSAGE_PATTERN="%{message}"

start_host() {
    rm -f "$work/host.id"  # the background job truncates it only when it gets round to it
    "$host_helper" >"$work/host.id" 2>"$work/host.err" &
    host_pid=$!
    pids+=("$host_pid")
    for _ in $(seq 200); do [ -s "$work/host.id" ] && break; sleep 0.1; done
    host_id=$(cat "$work/host.id")
    [ -n "$host_id" ] || fail "la ventana anfitriona no dio su identificador: $(cat "$work/host.err")"
}

start_program() {
    rm -f "$work/bin/Horvane.ini"
    : >"$work/messages.log"
    "$exe" "$@" 2>"$work/messages.log" &
    program_pid=$!
    pids+=("$program_pid")
}

wait_window() {  # a visible window whose name matches $1 exactly; prints its id
    # Polled rather than --sync: xdotool gives up on an X error when a window it lists (a dialog that
    # is just closing) disappears before it asks about it.
    local found
    for _ in $(seq 200); do
        found=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -1) || true
        [ -n "$found" ] && { echo "$found"; return 0; }
        sleep 0.1
    done
    fail "no apareció la ventana \"$1\""
}

expect_ended() {  # the program ends by itself within a few seconds, exit code 0
    for _ in $(seq 100); do kill -0 "$program_pid" 2>/dev/null || break; sleep 0.1; done
    kill -0 "$program_pid" 2>/dev/null && fail "el programa sigue en marcha"
    local rc=0
    wait "$program_pid" || rc=$?
    [ "$rc" -eq 0 ] || fail "el programa terminó con el código $rc"
}

expect_flag() {
    local expected
    expected=$(printf '[Transformadores]\r\nTransformado=%s\r\n' "$1")
    [ "$(cat "$work/bin/Horvane.ini" 2>/dev/null)" = "$expected" ] ||
        fail "Horvane.ini: $(od -c "$work/bin/Horvane.ini" 2>&1 | head -3)"
    [ "$(ls "$work/bin" | wc -l)" -eq 2 ] || fail "quedan archivos de más: $(ls "$work/bin")"
}

cancel_dialog_and_confirm_no_file() {
    wait_window "Archivo XML" >/dev/null
    xdotool key Escape
    wait_window "$title" >/dev/null
    grep -qx "No existe archivo" "$work/messages.log" || fail "no se mostró \"No existe archivo\": $(cat "$work/messages.log")"
    xdotool key Return
}

echo "1. Embedded in a host window: the dialog is cancelled"
start_host
start_program EXPORTAR "$host_id"
wait_window "Archivo XML" >/dev/null
# Checked through X: the converter's window is the host's only child, 632x266 at its top-left corner.
children=$(xwininfo -children -id "0x$host_id")
echo "$children" | grep '1 child:' >/dev/null || fail "la anfitriona no tiene un hijo: $children"
echo "$children" | grep -F "\"$caption\"" | grep '632x266+0+0' >/dev/null || fail "el hijo no es la ventana del conversor: $children"
cancel_dialog_and_confirm_no_file
expect_ended
expect_flag -1
kill "$host_pid"

echo "2. A handle that names no window: an ordinary window, and no process left behind"
xwininfo -id 0x1A2B >/dev/null 2>&1 && fail "0x1A2B existe en esta pantalla"
start_program exportar 1A2B
own=$(wait_window "$caption")
xwininfo -tree -id "$own" | grep 'Parent window id: .*(the root window)' >/dev/null || fail "la ventana no es de primer nivel"
# Ordinary means framed and centred, not the frameless child that was asked for.
decorations=$(xprop -id "$own" _MOTIF_WM_HINTS | sed -n 's/.* = [^,]*, [^,]*, \([^,]*\),.*/\1/p')
[ -n "$decorations" ] && [ "$decorations" != "0x0" ] || fail "la ventana no tiene marco: $(xprop -id "$own" _MOTIF_WM_HINTS)"
xwininfo -id "$own" | grep 'Absolute upper-left X: *0$' >/dev/null && fail "la ventana no está centrada"
cancel_dialog_and_confirm_no_file
expect_ended
expect_flag -1

echo "3. The host goes away while nothing runs: the converter ends and writes its flag"
start_host
start_program sincronizar "$host_id"
for _ in $(seq 100); do xwininfo -children -id "0x$host_id" | grep '1 child:' >/dev/null && break; sleep 0.1; done
xwininfo -children -id "0x$host_id" | grep -F "\"$caption\"" | grep '632x266+0+0' >/dev/null || fail "no se metió en la anfitriona"
kill "$host_pid"
expect_ended
expect_flag 0

echo "4. The host goes away while the file dialog waits: nobody can answer it, so the converter ends"
start_host
start_program exportar "$host_id"
wait_window "Archivo XML" >/dev/null
kill "$host_pid"
expect_ended
expect_flag -1

echo "correcto"
