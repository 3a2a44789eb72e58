#!/usr/bin/env bash
# Checks that every C++ source the repository tracks is formatted by the
# project's .clang-format; lists the files that are not and exits 1 then.
#   bash scripts/check-format.sh        # check
#   bash scripts/check-format.sh --fix  # reformat them in place
set -euo pipefail
cd "$(dirname "$0")/.."
mapfile -t files < <(git ls-files '*.cpp' '*.h')
if [ "${1:-}" = "--fix" ]; then
    clang-format -i "${files[@]}"
else
    clang-format --dry-run -Werror "${files[@]}"
fi
