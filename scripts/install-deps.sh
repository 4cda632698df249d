#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the demo need.
set -euo pipefail
packages=(build-essential cmake pkg-config libsqlite3-dev sqlite3 nlohmann-json3-dev libcli11-dev
          libgtest-dev libbenchmark-dev libssl-dev ccache libpq-dev postgresql-15
          qt6-base-dev libxlsxwriter-dev libcurl4-openssl-dev libcpp-httplib-dev
          clang libclang-rt-14-dev)  # libFuzzer for scripts/fuzz.sh
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  SUDO=""
  [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq "${missing[@]}" >/dev/null
fi
