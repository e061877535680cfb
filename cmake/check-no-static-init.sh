#!/bin/sh
# Fails when an object compiled for a processor level has static
# initialisers: they would run above the baseline before the level check.
status=0
for obj in "$@"; do
  if objdump -h "$obj" | grep -qE '\.(init_array|ctors)'; then
    echo "error: $obj has static initialisers; raster objects must be constant-initialised" >&2
    status=1
  fi
done
exit $status
