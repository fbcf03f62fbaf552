# Sourced by the test scripts that link programs against the object.
# took_divsc3_from OBJECT LOG: true if the linker's --trace-symbol=__divsc3
# output in LOG shows that __divsc3 was defined by OBJECT and by nothing else.
took_divsc3_from() {
  local object=$1 log=$2
  grep -qF ": $object: definition of __divsc3" "$log" &&
    [[ $(grep -c 'definition of __divsc3' "$log") -eq 1 ]]
}
