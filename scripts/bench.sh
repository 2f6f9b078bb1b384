#!/bin/sh
# Benchmarks: generates large inputs at sizes x1, x2 and x4, measures every
# reader and view in process against its limit (a plain line-splitting read
# of the same file; writing the same output bytes to a file), then times the
# whole chanxref-cli run with hyperfine and takes its peak memory with
# /usr/bin/time, and prints the figures as markdown tables.
#
#   sh scripts/bench.sh [--quick] [--scale F] [--runs N] [--out FILE]
#
#   --quick    scale 0.1 and 3 runs: a smoke run of a minute or two
#   --scale F  size x1 is F times the full size (default 1: a ~50 MB listing
#              page with 100,000 stations, 200,000 tuner programs, 100,000
#              scan channels, 1,000 providers)
#   --runs N   repetitions per figure; medians are reported (default 5)
#   --out FILE also write the tables to FILE
#
# Not part of the test command. Builds in build-bench/ (the preset "bench":
# Release, no window).
set -eu
cd "$(dirname "$0")/.."
ROOT=$(pwd)
BUILD=$ROOT/build-bench
SCALE=1
RUNS=5
OUT=""
while [ $# -gt 0 ]; do
  case "$1" in
    --quick) SCALE=0.1; RUNS=3 ;;
    --scale) SCALE=$2; shift ;;
    --runs) RUNS=$2; shift ;;
    --out) OUT=$2; shift ;;
    *) echo "usage: sh scripts/bench.sh [--quick] [--scale F] [--runs N] [--out FILE]" >&2; exit 2 ;;
  esac
  shift
done

sh scripts/deps.sh

cmake --preset bench >/dev/null
cmake --build --preset bench -j 2 --target chanxref-cli chanxref-bench chanxref-gen-inputs >/dev/null
CLI=$BUILD/cli/chanxref-cli

WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT INT TERM
TSV=$WORK/results.tsv
: > "$TSV"

# cli_case LABEL NAME INPUT_BYTES ARGS...: peak memory of one run, then the
# median time of RUNS runs, output to a file as the in-process views write.
cli_case() {
  label=$1 name=$2 in_bytes=$3
  shift 3
  /usr/bin/time -f %M -o "$WORK/rss" "$CLI" --no-defaults "$@" > "$WORK/out.txt" 2>/dev/null || true
  out_bytes=$(wc -c < "$WORK/out.txt")
  printf '%s\t%s\trss_kb\t%s\n%s\t%s\tcli_in\t%s\n%s\t%s\tcli_out\t%s\n' \
    "$label" "$name" "$(tail -n 1 "$WORK/rss")" "$label" "$name" "$in_bytes" "$label" "$name" "$out_bytes" >> "$TSV"
  quoted=""
  for arg in "$@"; do quoted="$quoted '$arg'"; done
  hyperfine --style none --warmup 1 --runs "$RUNS" --export-json "$WORK/h.json" \
    "$CLI --no-defaults$quoted > $WORK/out.txt" >/dev/null 2>&1
  median=$(sed -n 's/^ *"median": *\([0-9.eE+-]*\),*$/\1/p' "$WORK/h.json" | head -n 1)
  printf '%s\t%s\tcli_ms\t%s\n' "$label" "$name" "$(awk "BEGIN { printf \"%.3f\", $median * 1000 }")" >> "$TSV"
}

for m in 1 2 4; do
  label=x$m
  data=$WORK/$label
  mkdir -p "$data"
  scale=$(awk "BEGIN { print $SCALE * $m }")
  echo "== $label (scale $scale): generating inputs" >&2
  "$BUILD/bench/chanxref-gen-inputs" "$data" "$scale" > "$WORK/sizes"
  size_of() { awk -v f="$1" '$1 == f { print $2 }' "$WORK/sizes"; }
  Z=$data/Zap2It.txt S=$data/SiliconDust.txt F=$data/Scan.frq P=$data/Sage.properties
  zb=$(size_of Zap2It.txt) sb=$(size_of SiliconDust.txt) fb=$(size_of Scan.frq) pb=$(size_of Sage.properties)

  echo "== $label: readers and views in process" >&2
  "$BUILD/bench/chanxref-bench" "$data" --tsv="$TSV" --label="$label" \
    --benchmark_repetitions="$RUNS" --benchmark_min_time=0.2 --benchmark_report_aggregates_only=true \
    --benchmark_enable_random_interleaving=true >&2

  echo "== $label: chanxref-cli runs" >&2
  cli_case "$label" idle 0 devices
  cli_case "$label" load/zap2it "$zb" --zap2it "$Z" devices
  cli_case "$label" load/silicondust "$sb" --silicondust "$S" devices
  cli_case "$label" load/frq "$fb" --frq "$F" devices
  cli_case "$label" load/properties "$pb" --properties "$P" devices
  cli_case "$label" view/zap2it "$zb" --zap2it "$Z" zap2it
  cli_case "$label" view/silicondust $((zb + sb)) --zap2it "$Z" --silicondust "$S" silicondust
  cli_case "$label" view/remap $((zb + sb + fb)) --zap2it "$Z" --silicondust "$S" --frq "$F" remap
  for sort in -1 0 1 2 3 4 5 6; do
    cli_case "$label" "view/lineup[$sort]" $((zb + pb)) --zap2it "$Z" --properties "$P" --sort "$sort" lineup
  done
  rm -rf "$data"
done

# The tables: in-process medians against their limits, and the whole CLI.
awk -F '\t' '
  { v[$1 SUBSEP $2 SUBSEP $3] = $4; if (!($2 in seen)) { seen[$2] = 1; names[++n] = $2 } }
  function get(l, k, f) { return v[l SUBSEP k SUBSEP f] }
  function mb(b) { return sprintf("%.1f", b / 1048576) }
  function limit_of(k,  g) {
    if (k ~ /^load\//) { sub(/^load\//, "read/", k); return k }
    g = k; sub(/^view\//, "", g); sub(/\[.*$/, "", g); return "write/" g
  }
  function in_of(k,  f) { f = k; sub(/^load\//, "", f); return "in/" f }
  function out_of(k,  g) { g = k; sub(/^view\//, "", g); sub(/\[.*$/, "", g); return "out/" g }
  BEGIN { split("x1 x2 x4", sizes, " ") }
  END {
    print "### In process (medians of wall and process CPU time; limit: a plain line-splitting read of the same file for readers, writing the same output bytes to a file for views)"
    print ""
    print "| Item | Size | Bytes | Time ms | Limit ms | Ratio | Growth | CPU ms | CPU limit ms | CPU ratio | CPU growth |"
    print "|---|---|---|---|---|---|---|---|---|---|---|"
    for (i = 1; i <= n; i++) {
      k = names[i]
      if (k !~ /^(load|view)\//) continue
      prev = ""; cprev = ""
      for (s = 1; s <= 3; s++) {
        l = sizes[s]; t = get(l, k, "ms"); if (t == "") continue
        lim = get(l, limit_of(k), "ms")
        c = get(l, k, "cpu_ms"); clim = get(l, limit_of(k), "cpu_ms")
        bytes = (k ~ /^load/) ? "in " mb(get(l, in_of(k), "bytes")) " MB" : "out " mb(get(l, out_of(k), "bytes")) " MB"
        growth = (prev == "") ? "" : sprintf("%.2fx", t / prev)
        cgrowth = (cprev == "") ? "" : sprintf("%.2fx", c / cprev)
        printf "| %s | %s | %s | %.1f | %.1f | %.2f | %s | %.1f | %.1f | %.2f | %s |\n", k, l, bytes, t, lim, t / lim, growth, \
          c, clim, c / clim, cgrowth
        prev = t; cprev = c
      }
    }
    print ""
    print "### chanxref-cli, whole process (median ms of the run; peak RSS above the idle run)"
    print ""
    print "| Run | Size | In MB | Out MB | Time ms | Growth | Peak over idle MB | Budget 3x(in+out) MB | Within |"
    print "|---|---|---|---|---|---|---|---|---|"
    for (i = 1; i <= n; i++) {
      k = names[i]
      if (get("x1", k, "rss_kb") == "" || k == "idle") continue
      prev = ""
      for (s = 1; s <= 3; s++) {
        l = sizes[s]; t = get(l, k, "cli_ms"); if (t == "") continue
        over = (get(l, k, "rss_kb") - get(l, "idle", "rss_kb")) * 1024
        budget = 3 * (get(l, k, "cli_in") + get(l, k, "cli_out"))
        growth = (prev == "") ? "" : sprintf("%.2fx", t / prev)
        printf "| %s | %s | %s | %s | %.1f | %s | %s | %s | %s |\n", k, l, mb(get(l, k, "cli_in")), mb(get(l, k, "cli_out")), \
          t, growth, mb(over), mb(budget), (over <= budget ? "yes" : "no")
        prev = t
      }
    }
    printf "\nIdle chanxref-cli peak RSS: %s MB (x1 run).\n", mb(get("x1", "idle", "rss_kb") * 1024)
  }
' "$TSV" > "$WORK/tables.md"
cat "$WORK/tables.md"
[ -z "$OUT" ] || cp "$WORK/tables.md" "$OUT"
