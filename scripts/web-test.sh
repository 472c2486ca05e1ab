#!/usr/bin/env bash
# Builds the web version and runs its browser tests (tests/web) in Debian's chromium, headless,
# driven by puppeteer-core from npm (which never downloads a browser of its own).
# Usage: scripts/web-test.sh [extra arguments for node --test]
set -euo pipefail
cd "$(dirname "$0")/.."
PKGS=(chromium nodejs)
missing=()
for p in "${PKGS[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
command -v npm >/dev/null || missing+=(npm)
if ((${#missing[@]})); then
    echo "[web-test] installing: ${missing[*]}"
    SUDO=""; [ "$(id -u)" -ne 0 ] && SUDO="sudo"
    export DEBIAN_FRONTEND=noninteractive
    $SUDO apt-get update -qq
    $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi
scripts/web.sh
# The test driver's packages, as the lock file has them (puppeteer-core only drives a browser).
if [ ! -d tests/web/node_modules/puppeteer-core ] || [ tests/web/package-lock.json -nt tests/web/node_modules ]; then
    (cd tests/web && PUPPETEER_SKIP_DOWNLOAD=1 npm ci --no-audit --no-fund --loglevel=error)
fi
WOBBLETON_WEB_SHOT="${WOBBLETON_WEB_SHOT:-build/web-phone.png}" \
    node --test --test-concurrency=1 "$@" tests/web/browser_test.mjs
