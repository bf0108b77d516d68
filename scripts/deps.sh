#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing need, when any is
# missing.
set -euo pipefail

packages=(
    cmake g++ make pkg-config
    qt6-base-dev qt6-tools-dev qt6-tools-dev-tools qt6-qpa-plugins qt6-translations-l10n
    libqt6sql6-sqlite libsqlite3-dev sqlite3 libsodium-dev libxcb1-dev libx11-dev
    qt6-charts-dev libxlsxwriter-dev libminizip-dev zlib1g-dev
    fonts-noto-cjk fonts-droid-fallback fp-utils libchm-dev strace
    libzint-dev poppler-utils zbar-tools
    dpkg-dev lintian xvfb xdotool util-linux
    libqt6sql6-psql postgresql-15 postgresql-client-15 libpq-dev
)

missing=()
for package in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$package")
    fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
$sudo apt-get update -q
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q "${missing[@]}"
