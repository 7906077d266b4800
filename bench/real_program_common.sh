# What the scripts that time the real head-office program share (sourced, not run): the tools, the
# Release build of the program and the books' maker, the books of a size made once per run, the virtual
# display, starting the program and signing in. The sourcing script sets ROOT; NUMORA_BUILD (default
# build-rel) names the build folder. The books go to a temporary folder removed when the script ends, or
# to the folder NUMORA_REAL_DIR names, where they are kept and reused by later runs.

BUILD=${NUMORA_BUILD:-$ROOT/build-rel}
if [ -n "${NUMORA_REAL_DIR:-}" ]; then
    WORK=$NUMORA_REAL_DIR
    REMOVE_WORK=
else
    WORK=$(mktemp -d "${TMPDIR:-/tmp}/numora_real_program.XXXXXX")
    REMOVE_WORK=$WORK
fi

XVFB_PID=
PROGRAM_PID=
finish() {
    [ -n "$PROGRAM_PID" ] && kill "$PROGRAM_PID" 2>/dev/null || true
    [ -n "$XVFB_PID" ] && kill "$XVFB_PID" 2>/dev/null || true
    [ -n "$REMOVE_WORK" ] && rm -rf "$REMOVE_WORK" || true
}
trap finish EXIT
PROBE="python3 $ROOT/bench/real_program_probe.py"
COMPANY=规模公司
OPERATOR=bench
PASSWORD=123
MAIN='V2.0版$'

missing=()
for tool in xdotool Xvfb python3 cmake; do
    command -v "$tool" >/dev/null || missing+=("$tool")
done
if [ ${#missing[@]} -gt 0 ]; then
    echo "$(basename "$0") needs: ${missing[*]} (Debian: apt-get install -y xdotool xvfb python3 cmake)" >&2
    exit 2
fi

# ---- the program and the books' maker, Release ----
if [ ! -f "$BUILD/CMakeCache.txt" ]; then
    cmake -S "$ROOT" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
fi
cmake --build "$BUILD" --target Numorahq numora_make_books >/dev/null

# ---- the books: a program folder per size, made once ----
books() { # books LINES → the program folder, holding the program built now
    local folder="$WORK/books-$1"
    if [ ! -f "$folder/made" ]; then
        rm -rf "$folder"
        mkdir -p "$folder"
        echo "making the books of $1 lines in $folder" >&2
        "$BUILD/bench/numora_make_books" "$folder" "$COMPANY" "$1" "$OPERATOR" "$PASSWORD" 2>/dev/null
        touch "$folder/made"
    fi
    # The program's folder is the one it runs from.
    cp "$BUILD/Numorahq" "$folder/Numorahq"
    echo "$folder"
}

# ---- the display ----
DISPLAY_FILE=$(mktemp)
# 800×600: the program advises that resolution in a message box on any larger screen.
Xvfb -displayfd 3 -screen 0 800x600x24 -nolisten tcp 3>"$DISPLAY_FILE" 2>/dev/null &
XVFB_PID=$!
for _ in $(seq 100); do [ -s "$DISPLAY_FILE" ] && break; sleep 0.05; done
export DISPLAY=":$(head -n1 "$DISPLAY_FILE")"
rm -f "$DISPLAY_FILE"

focus() { # focus CAPTION: gives the window the keyboard, waits until it is ready
    local w
    w=$($PROBE ready "$1")
    xdotool windowfocus --sync "$w"
}

start_program() { # start_program FOLDER: starts it and signs in; STARTED: the seconds to the main window
    local t0 t1
    t0=$(date +%s.%N)
    (cd "$1" && exec ./Numorahq >/dev/null 2>&1) &
    PROGRAM_PID=$!
    focus '登陆界面$'
    xdotool key Tab
    xdotool type "$OPERATOR"
    xdotool key Tab
    xdotool type "$PASSWORD"
    xdotool key Return
    focus '确认日期$'
    xdotool key Return
    $PROBE ready "$MAIN" >/dev/null
    t1=$(date +%s.%N)
    STARTED=$(python3 -c "print('%.3f' % ($t1 - $t0))")
}

stop_program() {
    kill "$PROGRAM_PID"
    wait "$PROGRAM_PID" 2>/dev/null || true
    PROGRAM_PID=
}

peak_mb() { # the program's peak resident memory (VmHWM) since it started or since step_start, MB
    awk '/^VmHWM:/ { printf "%.1f", $2 / 1024 }' "/proc/$PROGRAM_PID/status"
}

resident_mb() { # the program's resident memory now, MB
    awk '/^VmRSS:/ { printf "%.1f", $2 / 1024 }' "/proc/$PROGRAM_PID/status"
}

# The memory of one step: step_start before its key or click notes the resident memory and brings the
# peak down to it (the start-up's peak, the password hashing's, would hide every later step under it);
# step_mb after the step prints how far the peak rose above that resident memory, MB.
STEP_RESIDENT=
step_start() {
    STEP_RESIDENT=$(resident_mb)
    echo 5 >"/proc/$PROGRAM_PID/clear_refs"
}

step_mb() {
    awk -v before="$STEP_RESIDENT" '/^VmHWM:/ { printf "%.1f", $2 / 1024 - before }' "/proc/$PROGRAM_PID/status"
}
