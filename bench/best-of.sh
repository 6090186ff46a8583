# shellcheck shell=bash
# Sourced by the bench scripts: the best wall time in milliseconds of running $1 through sh,
# over $runs runs.
best() {
  local best=""
  for _ in $(seq "${runs:-3}"); do
    local start end t
    start=$(date +%s%N)
    sh -c "$1"
    end=$(date +%s%N)
    t=$(((end - start) / 1000000))
    if [ -z "$best" ] || [ "$t" -lt "$best" ]; then best=$t; fi
  done
  echo "$best"
}
