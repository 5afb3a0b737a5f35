#!/usr/bin/env bash
# Sets up a fresh Debian machine, builds Tallyra and runs every test headless.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/setup.sh"
export QT_QPA_PLATFORM=offscreen
ctest --test-dir "$TALLYRA_BUILD" --output-on-failure --parallel "$(nproc)"
