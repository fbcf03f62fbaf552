#!/bin/bash
# on_one_core.sh COMMAND...: runs COMMAND pinned to one core with taskset,
# core $CORE if set, otherwise the last core that this process may run on,
# and says which; without taskset it runs COMMAND unpinned and says how to
# pin it.
set -uo pipefail
[[ $# -ge 1 ]] || { echo "usage: $0 COMMAND..." >&2; exit 2; }
if ! command -v taskset >/dev/null; then
  echo "not pinned: taskset (util-linux) is missing; pin by hand with taskset -c N"
  exec "$@"
fi
core=${CORE:-}
if [[ -z $core ]]; then
  # The affinity list, such as 0-10,12: its last core.
  core=$(taskset -cp $$ | sed 's/.*: *//; s/.*[,-]//')
fi
[[ $core =~ ^[0-9]+$ ]] || { echo "$0: CORE must be one core's number, not '$core'" >&2; exit 2; }
echo "pinned to core $core (taskset -c $core; CORE=N chooses another); the figures hold only as far as nothing else runs there"
exec taskset -c "$core" "$@"
