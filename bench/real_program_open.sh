#!/usr/bin/env bash
# The real head-office program under Xvfb, timed from the key press to the window ready: the stock-in
# window (采购入库, Ctrl+G) and the stock-out window (销售出库, Ctrl+S), each opened twice in one run of the
# program, over books of LINES lines in each of 进货数据 and 发出存货 (bench::fillScalingBooks), beside the
# same over empty books and beside the floor of the method (a key press answered by the main window).
#   bench/real_program_open.sh [LINES (1000000)] [RUNS (5)]
# Each run starts the program, signs in and opens the windows by their keys through xdotool. Half the runs
# open the stock-in window first, half the stock-out window: the first opening of a run takes the journal
# copy of the books (beside it, a plain copy of the file). A window is ready when it is shown and the
# program has answered pings sent to it after that (bench/real_program_probe.py). An opening's memory is how
# far the program's peak (VmHWM) rose above its resident memory just before the key, the peak having been
# brought down to that resident memory first (step_start). The program, the books and the display as
# bench/real_program_common.sh makes them. A benchmark: not run by the tests.
set -euo pipefail

LINES=${1:-1000000}
RUNS=${2:-5}
ROOT=$(cd "$(dirname "$0")/.." && pwd)
STOCK_IN='^入库单$'
STOCK_OUT='^发出存货$'
# shellcheck source=bench/real_program_common.sh
. "$ROOT/bench/real_program_common.sh"

open_window() { # open_window KEYS CAPTION: the seconds from the key press to the window ready and the MB
                 # the peak rose on the way; closes it
    local shown ready w mb
    focus "$MAIN"
    step_start
    read -r shown ready w < <($PROBE press "$1" "$2")
    mb=$(step_mb)
    xdotool key Escape
    $PROBE gone "$2"
    echo "$ready $mb"
}

RESULTS=$(mktemp)
MEMORY=$(mktemp)
opening() { # opening SIZE-LABEL NAME WHEN KEYS CAPTION: one opening, its time and memory written down
    local seconds mb
    read -r seconds mb < <(open_window "$4" "$5")
    echo "$1 $2 $3 $seconds" >>"$RESULTS"
    echo "$1 $2 $3 $mb" >>"$MEMORY"
}
measure() { # measure SIZE-LABEL FOLDER: RUNS runs of the program, the openings written to $RESULTS
    local label=$1 folder=$2 run first second
    for run in $(seq "$RUNS"); do
        if [ $((run % 2)) -eq 1 ]; then
            first="ctrl+g $STOCK_IN 入库" second="ctrl+s $STOCK_OUT 出库"
        else
            first="ctrl+s $STOCK_OUT 出库" second="ctrl+g $STOCK_IN 入库"
        fi
        start_program "$folder"
        echo "$label start - $STARTED" >>"$RESULTS"
        local order=0 spec keys caption name
        for spec in "$first" "$second"; do
            read -r keys caption name <<<"$spec"
            order=$((order + 1))
            if [ $order -eq 1 ]; then
                opening "$label" "$name" first-of-run "$keys" "$caption"
            else
                opening "$label" "$name" first-after-other "$keys" "$caption"
            fi
            opening "$label" "$name" second "$keys" "$caption"
        done
        # The floor of the method: a key the main window ignores (Shift), answered.
        focus "$MAIN"
        echo "$label floor key-and-ping $($PROBE answer shift "$MAIN")" >>"$RESULTS"
        stop_program
    done
}

BIG=$(books "$LINES")
EMPTY=$(books 0)
measure "$LINES" "$BIG"
measure 0 "$EMPTY"

# The bare copy the first opening pays, made as the journal copy is: the company file copied to a new
# file, flushed, and renamed over the copy before it.
DB_FILE="$BIG/DATA/${COMPANY}进销存数据.mdb"
cp "$DB_FILE" "$WORK/plain-copy.mdb"
for run in $(seq "$RUNS"); do
    t0=$(date +%s.%N)
    cp "$DB_FILE" "$WORK/plain-copy.mdb.part"
    sync "$WORK/plain-copy.mdb.part"
    mv "$WORK/plain-copy.mdb.part" "$WORK/plain-copy.mdb"
    t1=$(date +%s.%N)
    echo "$LINES copy plain-copy $(python3 -c "print($t1 - $t0)")" >>"$RESULTS"
done
rm -f "$WORK/plain-copy.mdb"

python3 - "$RESULTS" "$LINES" "$(du -m "$DB_FILE" | cut -f1)" "$(uptime)" "$MEMORY" <<'EOF'
import statistics, sys
from collections import defaultdict
rows = defaultdict(list)
for line in open(sys.argv[1]):
    label, what, when, seconds = line.split()
    rows[(label, what, when)].append(float(seconds) * 1000)
memory = defaultdict(list)
for line in open(sys.argv[5]):
    label, what, when, mb = line.split()
    memory[(label, what, when)].append(float(mb))
lines, size, load = sys.argv[2], sys.argv[3], sys.argv[4]
print("The real program (Numorahq, Release) under Xvfb, %s lines in each of 进货数据 and 发出存货 (company file %s MB)" % (lines, size))
print("load:%s" % load.split("load")[-1].split(":", 1)[-1])
print("%-14s %-20s %-8s %28s %28s" % ("window", "opening", "", "%s lines, ms min/med/max" % lines, "empty books, ms min/med/max"))
def cell(v):
    return "%8.1f %8.1f %8.1f (%d)" % (min(v), statistics.median(v), max(v), len(v)) if v else "-"
for what, when in [("start", "-"), ("入库", "first-of-run"), ("入库", "first-after-other"), ("入库", "second"),
                   ("出库", "first-of-run"), ("出库", "first-after-other"), ("出库", "second"),
                   ("floor", "key-and-ping"), ("copy", "plain-copy")]:
    name = {"start": "program start", "入库": "stock-in", "出库": "stock-out", "floor": "floor", "copy": "journal copy"}[what]
    print("%-14s %-29s %28s %28s" % (name, when, cell(rows.get((lines, what, when), [])), cell(rows.get(("0", what, when), []))))
print("%-14s %-20s %-8s %28s %28s" % ("window", "opening", "", "%s lines, MB min/med/max" % lines, "empty books, MB min/med/max"))
for what in ("入库", "出库"):
    for when in ("first-of-run", "first-after-other", "second"):
        name = {"入库": "stock-in", "出库": "stock-out"}[what]
        print("%-14s %-29s %28s %28s" % (name, when, cell(memory.get((lines, what, when), [])), cell(memory.get(("0", what, when), []))))
print("program start: process start to the main window ready (sign-in keys and the splash's 3 s included);")
print("floor: xdotool pressing Shift on the main window until it answers, the least any opening can take;")
print("journal copy: cp, sync and mv of the company file over an older copy, the bare of a run's first opening.")
print("MB: an opening's own peak above the resident memory just before its key.")
EOF
rm -f "$RESULTS" "$MEMORY"
