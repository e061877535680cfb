#!/bin/sh
# Fails when a library loaded before the main module needs an OpenMP run
# time: it would read its environment before the launcher sets it.
status=0
for lib in "$@"; do
  if readelf -d "$lib" | grep -qE 'NEEDED.*\[lib(g|i)?omp'; then
    echo "error: $lib needs an OpenMP run time; only the main module may" >&2
    status=1
  fi
done
exit $status
