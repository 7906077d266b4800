#!/usr/bin/env bash
# Installs what is missing, builds, and then runs a program or the tests.
#   ./numora.sh run          the head-office program
#   ./numora.sh run store    the store program
#   ./numora.sh test         every test
set -euo pipefail
cd "$(dirname "$0")"

PACKAGES=(cmake ninja-build g++ pkg-config qt6-base-dev libsqlcipher-dev libsodium-dev libxlsxwriter-dev
          libgtest-dev libgmock-dev libbenchmark-dev fonts-wqy-microhei xvfb xauth unzip qt6-translations-l10n)

install_missing() {
    local missing=()
    for p in "${PACKAGES[@]}"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    local sudo=""
    [ "$(id -u)" -ne 0 ] && sudo="sudo"
    echo "Installing: ${missing[*]}"
    $sudo apt-get update
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y "${missing[@]}"
}

build() {
    cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
    cmake --build build --parallel "$(nproc)"
}

case "${1:-}" in
run)
    install_missing
    build
    case "${2:-hq}" in
    hq) exec build/Numorahq ;;
    store) exec build/Numorastore ;;
    *) echo "usage: $0 run [store]" >&2; exit 2 ;;
    esac ;;
test)
    install_missing
    build
    cd build
    QT_QPA_PLATFORM=offscreen ctest --output-on-failure --parallel "$(nproc)" --timeout 300 ;;
*)
    echo "usage: $0 run [store] | $0 test" >&2
    exit 2 ;;
esac
