#!/usr/bin/env bash
# Installs what is missing, builds, and then runs a program or the tests.
#   ./numora.sh run          builds and starts the head-office program
#   ./numora.sh run store    builds and starts the store program
#   ./numora.sh test         builds the tests (and the benchmarks, so that they keep compiling) and runs
#                            every test; a file a test leaves in its temporary folder fails the run
# Both use the one folder build/, configured once the same way: `run` builds only the program asked for,
# `test` everything, so going from one to the other never reconfigures.
set -euo pipefail
cd "$(dirname "$0")"

PACKAGES=(cmake ninja-build g++ pkg-config qt6-base-dev libsqlcipher-dev libsodium-dev libxlsxwriter-dev
          libgtest-dev libgmock-dev libbenchmark-dev fonts-wqy-microhei unzip qt6-translations-l10n
          poppler-utils)

install_missing() {
    local missing=()
    for p in "${PACKAGES[@]}"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    local sudo=""
    if [ "$(id -u)" -ne 0 ]; then
        if ! command -v sudo >/dev/null; then
            echo "Missing packages: ${missing[*]}. Install them as root (apt-get update && apt-get install -y ${missing[*]}), then run $0 again." >&2
            exit 1
        fi
        sudo="sudo"
    fi
    echo "Installing: ${missing[*]}"
    $sudo apt-get update
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y "${missing[@]}"
}

configure() {
    [ -f build/build.ninja ] || cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
}

build() { # build [TARGET]: the target and what it links, or everything
    configure
    cmake --build build --parallel "$(nproc)" ${1:+--target "$1"}
}

case "${1:-}" in
run)
    case "${2:-hq}" in
    hq) program=Numorahq ;;
    store) program=Numorastore ;;
    *) echo "usage: $0 run [store]" >&2; exit 2 ;;
    esac
    install_missing
    build "$program"
    exec "build/$program" ;;
test)
    install_missing
    # A folder configured by hand without the tests or the benchmarks gets them.
    if grep -Eiq '^NUMORA_(TESTS|BENCH):BOOL=(OFF|0|FALSE|NO|N|IGNORE|.*-NOTFOUND)$' build/CMakeCache.txt 2>/dev/null; then
        cmake -S . -B build -DNUMORA_TESTS=ON -DNUMORA_BENCH=ON
    fi
    build
    cd build
    # The tests run with a temporary folder and a runtime folder of their own. Every test removes what it
    # made, also what the programs it kills made: both folders are as empty after the run as before it.
    # Short names: the paths made from the longest company name come near the database engine's limit.
    scratch=$(mktemp -d --tmpdir nt.XXXXXX)
    trap 'rm -rf "$scratch"' EXIT
    mkdir -m 700 "$scratch/t" "$scratch/r"
    status=0
    TMPDIR=$scratch/t XDG_RUNTIME_DIR=$scratch/r QT_QPA_PLATFORM=offscreen \
        ctest --output-on-failure --parallel "$(nproc)" --timeout 300 || status=$?
    left=$(cd "$scratch" && find t r -mindepth 1 -maxdepth 1)
    if [ -n "$left" ]; then
        echo "The tests left behind, in their temporary folder (t) or runtime folder (r):" >&2
        echo "$left" >&2
        status=1
    fi
    exit "$status" ;;
*)
    echo "usage: $0 run [store] | $0 test" >&2
    exit 2 ;;
esac
