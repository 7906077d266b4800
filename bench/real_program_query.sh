#!/usr/bin/env bash
# The real head-office program under Xvfb going through the query results window as a user does, over
# books of LINES lines in each of 进货数据 and 发出存货 (bench::fillScalingBooks), beside the same over books
# of 1,000 lines (a short list: what the window costs by itself) and beside the floor of the method (a key
# the results window ignores, answered):
#   bench/real_program_query.sh [LINES (1000000)] [RUNS (5)]
# Each run starts the program, signs in, opens 数据查询 ▸ 出库查询 with the mouse and presses 确定 on 所有数据
# (the opening), then Ctrl+End, Ctrl+Home, a click on the 产品名称 header (a sort over an index), Ctrl+End,
# a click on 降序 (Ctrl+End left 门店编号 current: a sort without an index) and Ctrl+End. Each is timed from
# the press to the window ready again (bench/real_program_probe.py). Each step's memory is how far the
# program's peak (VmHWM) rose above its resident memory (VmRSS) just before the step, the peak having been
# brought down to that resident memory first (step_start); the peak of the start-up and the resident memory
# before the opening and after the last step are read too. The clicks go to
# places measured on the 800×600 display: the drop-down arrow of 数据查询 and its 出库查询 entry in the main
# window, 确定 in the condition dialog, the 产品名称 header and the 降序 button in the results window. The
# program, the books and the display as bench/real_program_common.sh makes them. A benchmark: not run by
# the tests.
set -euo pipefail

LINES=${1:-1000000}
RUNS=${2:-5}
SHORT=1000
ROOT=$(cd "$(dirname "$0")/.." && pwd)
CONDITIONS='^条件查询$'
RESULTS='^查询结果$'
# shellcheck source=bench/real_program_common.sh
. "$ROOT/bench/real_program_common.sh"

RESULTS_FILE=$(mktemp)
record() { # record SIZE-LABEL WHAT VALUE
    echo "$1 $2 $3" >>"$RESULTS_FILE"
}

measure() { # measure SIZE-LABEL FOLDER: RUNS runs of the program
    local label=$1 folder=$2 run shown ready w
    for run in $(seq "$RUNS"); do
        start_program "$folder"
        focus "$MAIN"
        record "$label" peak-before "$(peak_mb)"
        record "$label" resident-before "$(resident_mb)"
        # 数据查询 ▸ 出库查询: the drop-down arrow of the toolbar button, then the entry of its menu.
        xdotool mousemove --window "$($PROBE ready "$MAIN")" 152 110 click 1
        sleep 0.5
        read -r shown ready w < <($PROBE click "$MAIN" 127 169 "$CONDITIONS")
        focus "$CONDITIONS"
        # 所有数据 is chosen when the dialog opens; 确定.
        step_start
        read -r shown ready w < <($PROBE click "$CONDITIONS" 43 197 "$RESULTS")
        record "$label" open "$ready"
        record "$label" open-mb "$(step_mb)"
        focus "$RESULTS"
        step_start
        record "$label" ctrl-end "$($PROBE answer ctrl+End "$RESULTS")"
        record "$label" ctrl-end-mb "$(step_mb)"
        $PROBE answer ctrl+Home "$RESULTS" >/dev/null
        step_start
        record "$label" sort-by-name "$($PROBE answer-click 276 60 "$RESULTS")"
        record "$label" sort-by-name-mb "$(step_mb)"
        step_start
        record "$label" sorted-ctrl-end "$($PROBE answer ctrl+End "$RESULTS")"
        record "$label" sorted-ctrl-end-mb "$(step_mb)"
        step_start
        record "$label" descending-store "$($PROBE answer-click 261 25 "$RESULTS")"
        record "$label" descending-store-mb "$(step_mb)"
        step_start
        record "$label" descending-ctrl-end "$($PROBE answer ctrl+End "$RESULTS")"
        record "$label" descending-ctrl-end-mb "$(step_mb)"
        record "$label" resident-after "$(resident_mb)"
        record "$label" floor "$($PROBE answer shift "$RESULTS")"
        stop_program
    done
}

BIG=$(books "$LINES")
FEW=$(books "$SHORT")
measure "$LINES" "$BIG"
measure "$SHORT" "$FEW"

python3 - "$RESULTS_FILE" "$LINES" "$SHORT" "$(uptime)" \
    "$(sed -n 's/^CMAKE_BUILD_TYPE:STRING=//p' "$BUILD/CMakeCache.txt")" <<'EOF'
import statistics, sys
from collections import defaultdict
rows = defaultdict(list)
for line in open(sys.argv[1]):
    label, what, value = line.split()
    rows[(label, what)].append(float(value))
lines, short, load = sys.argv[2], sys.argv[3], sys.argv[4]
print("The real program (Numorahq, %s) under Xvfb: the query results window over 所有数据 of 发出存货" % sys.argv[5])
print("load:%s" % load.split("load")[-1].split(":", 1)[-1])
print("%-22s %30s %30s" % ("step", "%s lines: min/med/max" % lines, "%s lines: min/med/max" % short))
def cell(v, scale):
    v = [x * scale for x in v]
    return "%9.1f %9.1f %9.1f (%d)" % (min(v), statistics.median(v), max(v), len(v)) if v else "-"
for what, name, scale in [("open", "opening, ms", 1000), ("ctrl-end", "Ctrl+End, ms", 1000),
                          ("sort-by-name", "产品名称 header, ms", 1000),
                          ("sorted-ctrl-end", "then Ctrl+End, ms", 1000),
                          ("descending-store", "降序 on 门店编号, ms", 1000),
                          ("descending-ctrl-end", "then Ctrl+End, ms", 1000),
                          ("floor", "floor, ms", 1000),
                          ("open-mb", "opening, MB", 1), ("ctrl-end-mb", "Ctrl+End, MB", 1),
                          ("sort-by-name-mb", "产品名称 header, MB", 1),
                          ("sorted-ctrl-end-mb", "then Ctrl+End, MB", 1),
                          ("descending-store-mb", "降序 on 门店编号, MB", 1),
                          ("descending-ctrl-end-mb", "then Ctrl+End, MB", 1),
                          ("peak-before", "start-up peak, MB", 1),
                          ("resident-before", "resident before, MB", 1),
                          ("resident-after", "resident after, MB", 1)]:
    print("%-22s %30s %30s" % (name, cell(rows.get((lines, what), []), scale),
                                cell(rows.get((short, what), []), scale)))
for label in (lines, short):
    rise = [a - b for a, b in zip(rows[(label, "resident-after")], rows[(label, "resident-before")])]
    print("resident rise over %s lines, MB: %s" % (label, cell(rise, 1)))
print("each step: from the click or key to the window ready again; floor: Shift pressed on the results window")
print("until it answers, the least any step can take. A step's MB: its own peak above the resident memory")
print("just before it (the peak brought down to that resident memory before the step).")
EOF
rm -f "$RESULTS_FILE"
