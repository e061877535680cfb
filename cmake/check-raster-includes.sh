#!/usr/bin/env bash
# Fails when a file of the raster library (src/lib/simd) includes a Qt or
# platform header. A raster file may include its own folder ("lib/simd/..."),
# the standard library and system headers (<...>, none of Qt), and the
# dependency-free record headers of the platform layer ("os/types/...").
# Those record headers must themselves include nothing but the standard
# library. Run from anywhere; the first argument may name the source tree.
set -euo pipefail
root="${1:-$(cd "$(dirname "$0")/.." && pwd)}"
status=0

while IFS= read -r line; do
  file="${line%%:*}"
  rest="${line#*:}"
  lineno="${rest%%:*}"
  directive="${rest#*:}"
  header=$(sed -E 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*([<"][^>"]*[>"]).*/\1/' <<<"$directive")
  case "$header" in
    \"lib/simd/*\" | \"os/types/*\") ;;
    \<Q* | \<qt* | \<Qt*) echo "$file:$lineno: the raster library includes no Qt header: $header" >&2; status=1 ;;
    \<*\>) ;;
    *) echo "$file:$lineno: the raster library includes no platform or application header: $header" >&2; status=1 ;;
  esac
done < <(grep -rnE '^[[:space:]]*#[[:space:]]*include' "$root/src/lib/simd" --include='*.h' --include='*.cpp' || true)

if [ -d "$root/platform/os/types" ]; then
  while IFS= read -r line; do
    file="${line%%:*}"
    rest="${line#*:}"
    lineno="${rest%%:*}"
    directive="${rest#*:}"
    if ! grep -qE '#[[:space:]]*include[[:space:]]*<[a-z_]+>' <<<"$directive"; then
      echo "$file:$lineno: a record header of os/types includes only the standard library" >&2
      status=1
    fi
  done < <(grep -rnE '^[[:space:]]*#[[:space:]]*include' "$root/platform/os/types" --include='*.h' || true)
fi

exit $status
