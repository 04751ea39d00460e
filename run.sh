#!/usr/bin/env bash
# Installs what is missing, builds the two programs (not the tests or benchmarks) and starts
# Vintrel ZADUV Utilities.
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-deps.sh
scripts/build.sh zaduv-utilities zaduv-uninstaller
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  echo "No display found (DISPLAY and WAYLAND_DISPLAY are unset)." >&2
  echo "Run ./run.sh from a desktop session, or with a virtual display:" >&2
  echo "  xvfb-run -a ./run.sh" >&2
  exit 1
fi
exec build/zaduv-utilities "$@"
