# shellcheck shell=bash
# Sourced by the bench scripts. pair LABEL AIM COMMAND FLOOR [PREPARE] times COMMAND and its
# floor, the cost of moving the same bytes, in alternating runs (RUNS, at least 5) whose order
# swaps from run to run, each through sh after PREPARE. It prints both medians, the median
# ratio with the spread of the runs' ratios, and the machine's load, and says MISSED where the
# ratio misses its aim (at most AIM).
# shellcheck disable=SC2034  # read by the scripts that source this one
pair_missed=0

median() { sort -n | awk '{ v[NR] = $1 } END { print NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

# The wall time of `sh -c "$1"` in nanoseconds; fails where the command does.
elapsed() {
  local start end
  start=$(date +%s%N)
  sh -c "$1" || return 1
  end=$(date +%s%N)
  echo $((end - start))
}

pair() {
  local label=$1 aim=$2 command=$3 floor=$4 prepare=${5:-:}
  local runs=${RUNS:-5} i times=() floors=() ratios=()
  ((runs >= 5)) || runs=5
  local t f
  for ((i = 0; i < runs; i++)); do
    # Each run swaps which goes first, so that neither always finds the caches the other left.
    if ((i % 2 == 0)); then
      sh -c "$prepare"
      t=$(elapsed "$command") || { echo "$label: the command failed"; exit 1; }
      sh -c "$prepare"
      f=$(elapsed "$floor") || { echo "$label: the floor failed"; exit 1; }
    else
      sh -c "$prepare"
      f=$(elapsed "$floor") || { echo "$label: the floor failed"; exit 1; }
      sh -c "$prepare"
      t=$(elapsed "$command") || { echo "$label: the command failed"; exit 1; }
    fi
    times+=("$t")
    floors+=("$f")
    ratios+=("$(awk -v a="$t" -v b="$f" 'BEGIN { printf "%.3f", a / b }')")
  done
  local time floor ratio low high verdict
  time=$(printf '%s\n' "${times[@]}" | median)
  floor=$(printf '%s\n' "${floors[@]}" | median)
  ratio=$(awk -v a="$time" -v b="$floor" 'BEGIN { printf "%.2f", a / b }')
  low=$(printf '%s\n' "${ratios[@]}" | sort -n | head -n 1)
  high=$(printf '%s\n' "${ratios[@]}" | sort -n | tail -n 1)
  verdict=$(awk -v r="$ratio" -v aim="$aim" 'BEGIN { print (r <= aim) ? "met" : "MISSED" }')
  # shellcheck disable=SC2034  # read by the scripts that source this one
  [ "$verdict" = met ] || pair_missed=1
  printf '%-30s %8.1f ms  floor %8.1f ms  %5sx (runs %.2f to %.2f)  aim <= %s: %s  [load %s]\n' \
    "$label" "$(awk -v t="$time" 'BEGIN { print t / 1e6 }')" \
    "$(awk -v t="$floor" 'BEGIN { print t / 1e6 }')" "$ratio" "$low" "$high" "$aim" "$verdict" \
    "$(cut -d' ' -f1-3 /proc/loadavg)"
}
