#!/usr/bin/env bash
# The C++ files kept in the repository's format, one a line: what make format
# rewrites and scripts/check-format.sh checks.
set -euo pipefail
cd "$(dirname "$0")/.."
find src tests bench fuzz -type f \( -name '*.h' -o -name '*.cpp' \) | sort
