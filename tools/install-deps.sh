#!/usr/bin/env bash
# Installs the Debian 12 packages that building, running and testing Velmora need.
set -euo pipefail
packages=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev qt6-base-dev-tools qt6-base-private-dev qt6-declarative-dev qt6-declarative-dev-tools
  qt6-webengine-dev qt6-httpserver-dev qt6-websockets-dev qt6-svg-dev qcoro-qt6-dev
  qml6-module-qtqml qml6-module-qtquick qml6-module-qtquick-controls qml6-module-qtquick-templates
  qml6-module-qtquick-layouts qml6-module-qtquick-window qml6-module-qtqml-workerscript
  qml6-module-qtqml-models qml6-module-qt-labs-folderlistmodel qml6-module-qtcore qml6-module-qtwebengine
  qml6-module-qttest
  libqt6sql6-sqlite libicu-dev qtkeychain-qt6-dev libsecret-1-0 libssl-dev libbenchmark-dev
  breeze-icon-theme fonts-dejavu-core fonts-noto-color-emoji xvfb xauth xdotool imagemagick unzip zip
  clang-format appstream desktop-file-utils
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
$sudo apt-get update
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends "${missing[@]}"
