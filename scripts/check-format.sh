#!/usr/bin/env bash
# Checks that every C and C++ source the repository tracks is formatted by the project's
# .clang-format; names the files that are not. To format them: clang-format -i FILE...
#   scripts/check-format.sh [ROOT]
set -euo pipefail
root=${1:-$(cd "$(dirname "$0")/.." && pwd)}
cd "$root"
mapfile -t files < <(git ls-files '*.cpp' '*.h' '*.c')
# clang-format names each file it would change in its warnings ("FILE:LINE:COL: ...").
mapfile -t unformatted < <(printf '%s\0' "${files[@]}" |
  xargs -0 -n 40 -P 4 clang-format --dry-run 2>&1 | sed -n 's/^\([^:]*\):[0-9]*:[0-9]*: .*/\1/p' | sort -u)
if ((${#unformatted[@]} > 0)); then
  printf '%s\n' "${unformatted[@]}"
  echo "check-format: ${#unformatted[@]} file(s) differ from .clang-format (clang-format -i FILE...)" >&2
  exit 1
fi
echo "check-format: ${#files[@]} files as .clang-format lays them out"
