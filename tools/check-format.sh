#!/usr/bin/env bash
# Fails, naming the files, when a C++ file of the repository differs from what clang-format makes
# of it with the repository's .clang-format. `clang-format -i FILE` mends one.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"
if ! command -v clang-format >/dev/null; then
  echo "check-format: clang-format is not installed (tools/install-deps.sh installs it)" >&2
  exit 1
fi
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  mapfile -d '' files < <(git ls-files -z --cached --others --exclude-standard -- '*.cpp' '*.h')
else
  mapfile -d '' files < <(find src tests plugins tools -type f \( -name '*.cpp' -o -name '*.h' \) -print0)
fi
existing=()
for f in "${files[@]}"; do [ -f "$f" ] && existing+=("$f"); done
files=("${existing[@]}")
# One clang-format run over every file: it reports each line it would change.
report="$(clang-format --style=file --dry-run --Werror "${files[@]}" 2>&1)" && status=0 || status=$?
mapfile -t unformatted < <(printf '%s\n' "$report" | sed -nE 's/^(.+):[0-9]+:[0-9]+: (warning|error): .*/\1/p' | sort -u)
if [ "$status" -ne 0 ] && [ ${#unformatted[@]} -eq 0 ]; then
  printf '%s\n' "$report" >&2
  echo "check-format: clang-format failed" >&2
  exit 1
fi
if [ ${#unformatted[@]} -gt 0 ]; then
  echo "check-format: not formatted with clang-format ($(clang-format --version | sed 's/.*version //')):" >&2
  printf '  %s\n' "${unformatted[@]}" >&2
  echo "check-format: run clang-format -i on them" >&2
  exit 1
fi
echo "check-format: ${#files[@]} C++ files formatted"
