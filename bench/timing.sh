# The timing loop of the whole-process comparisons (bench/*.sh), sourced by them: two commands
# in interleaved pairs, so that both meet the same load on a shared machine, and one statistic
# for every ratio, the median of the pairs' ratios.

bench_now() { date +%s%N; }
bench_median() { printf '%s\n' "$@" | sort -g | awk '{ a[NR] = $1 } END { print a[int((NR + 1) / 2)] }'; }

# bench_pairs RUNS OURS THEIRS [PREPARE]: OURS and THEIRS name arrays, each holding a command.
# One warm-up of each, then RUNS pairs, ours then theirs; PREPARE, a function, runs untimed
# before each command. Prints the median wall seconds of ours and of theirs, the median of the
# pairs' theirs / ours (above 1: ours is faster) and the median peak resident KiB of ours and of
# theirs (/usr/bin/time reads it on both sides, and both pay its start).
bench_pairs() {
  local runs="$1" prepare="${4:-:}"
  local -n bench_ours_cmd="$2" bench_theirs_cmd="$3"
  local peak to=() tt=() tr=() mo=() mt=() i t0 t1 a b
  peak="$(mktemp)"
  "$prepare"
  "${bench_ours_cmd[@]}" >/dev/null 2>&1 || { echo "failed: ${bench_ours_cmd[*]}" >&2; rm -f "$peak"; return 1; }
  "$prepare"
  "${bench_theirs_cmd[@]}" >/dev/null 2>&1 || { echo "failed: ${bench_theirs_cmd[*]}" >&2; rm -f "$peak"; return 1; }
  for ((i = 0; i < runs; i++)); do
    "$prepare"
    t0="$(bench_now)"; /usr/bin/time -f '%M' -o "$peak" "${bench_ours_cmd[@]}" >/dev/null 2>&1 || return 1
    t1="$(bench_now)"
    a=$((t1 - t0)); mo+=("$(tail -1 "$peak")")
    "$prepare"
    t0="$(bench_now)"; /usr/bin/time -f '%M' -o "$peak" "${bench_theirs_cmd[@]}" >/dev/null 2>&1 || return 1
    t1="$(bench_now)"
    b=$((t1 - t0)); mt+=("$(tail -1 "$peak")")
    to+=("$(awk -v n="$a" 'BEGIN { printf "%.4f", n / 1e9 }')")
    tt+=("$(awk -v n="$b" 'BEGIN { printf "%.4f", n / 1e9 }')")
    tr+=("$(awk -v a="$a" -v b="$b" 'BEGIN { printf "%.4f", b / a }')")
  done
  rm -f "$peak"
  echo "$(bench_median "${to[@]}") $(bench_median "${tt[@]}") $(bench_median "${tr[@]}") $(bench_median "${mo[@]}") $(bench_median "${mt[@]}")"
}

# The machine's load when the figures were taken: the machine is shared.
bench_load() { cut -d' ' -f1-3 /proc/loadavg; }
