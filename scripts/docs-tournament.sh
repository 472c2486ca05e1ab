#!/usr/bin/env bash
# Makes the README's picture of the ladder: docs/tournament.png, the player's win share per level
# for the three player-like skills over 100 seeds (12 x 100 x 3 headless matches on all cores).
# Usage: scripts/docs-tournament.sh [path/to/wobbleton]   (default: build/release/app/wobbleton)
set -euo pipefail
cd "$(dirname "$0")/.."
GAME="${1:-build/release/app/wobbleton}"
mkdir -p docs
"$GAME" tournament --levels 1-12 --seeds 100 --skill novice --skill casual --skill skilled \
    --plot docs/tournament.png
