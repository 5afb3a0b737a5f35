#!/usr/bin/env bash
# Sets up a fresh Debian machine, builds Tallyra and starts it, optionally
# with a worksheet file: scripts/run.sh [path/to/worksheet.xls]
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/setup.sh"
exec "$TALLYRA_BUILD/src/app/tallyra" "$@"
