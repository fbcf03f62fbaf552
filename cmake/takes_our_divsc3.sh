#!/bin/bash
# takes_our_divsc3.sh BINARY...: each BINARY must define __divsc3 itself and
# import none from a shared library, such as the toolchain's run-time
# library.  A binary that fails is deleted, so that it is never run, and the
# script exits 1.
set -uo pipefail
[[ $# -ge 1 ]] || { echo "usage: $0 BINARY..." >&2; exit 2; }
status=0
for binary in "$@"; do
  [[ -f $binary ]] || { echo "$0: no such file: $binary" >&2; exit 2; }
  imported=$(readelf --dyn-syms -W "$binary" |
    awk '$8 == "__divsc3" || $8 ~ /^__divsc3@/ { print $8 }')
  defined=$(readelf --syms -W "$binary" |
    awk '$4 == "FUNC" && $7 != "UND" && $8 == "__divsc3" { print $8 }')
  if [[ -n $imported ]]; then
    echo "$0: $binary imports $imported from a shared library instead of" \
         "linking this project's object; deleted" >&2
  elif [[ -z $defined ]]; then
    echo "$0: $binary does not contain this project's __divsc3; deleted" >&2
  else
    continue
  fi
  rm -f "$binary"
  status=1
done
exit $status
