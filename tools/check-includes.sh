#!/usr/bin/env bash
# Fails on an include that climbs folders ("../"): a file of src/ or tests/ reaches a header
# through its layer's include folders, so the layering the build draws stays the only way in.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"
if found="$(grep -rnE --include='*.cpp' --include='*.h' '^[[:space:]]*#[[:space:]]*include[[:space:]]*["<]([^">]*/)?\.\./' \
      src tests)"; then
  echo "check-includes: includes that climb folders; include the header by its name instead:" >&2
  echo "$found" >&2
  exit 1
fi
echo "check-includes: no include climbs folders"
