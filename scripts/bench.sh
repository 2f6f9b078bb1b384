#!/bin/sh
# Benchmarks: generates large inputs at sizes x1, x2 and x4, measures every
# reader against a plain line-splitting read of the same file (in CR LF, CR
# and LF versions), and against that read plus storing the records the
# reader keeps, and every join view against a plain hash join that prints
# the same bytes, in process; then runs chanxref-cli on each size: the whole
# run "zap2it silicondust remap lineup" against `wc -l` over its inputs plus
# `cat` of its output, measured side by side, and each load and view on its
# own with its peak memory. Every CLI output is compared with the checksums
# in bench/expected-output.sha256, taken from a build known to be right, so
# a change of speed that changes a byte of output fails the run.
#
#   sh scripts/bench.sh [--quick] [--scale F] [--runs N] [--out FILE]
#                       [--record-output]
#
#   --quick          scale 0.1 and 3 runs: a smoke run of a few minutes
#   --scale F        size x1 is F times the full size (default 1: a ~50 MB
#                    listing page with 100,000 stations, 200,000 tuner
#                    programs, 100,000 scan channels, 1,000 providers)
#   --runs N         repetitions per figure; medians are reported (default 5)
#   --out FILE       also write the tables to FILE
#   --record-output  write the output checksums of this build into
#                    bench/expected-output.sha256 for this scale instead of
#                    checking them (only after a change of the generator)
#
# Times are CPU time (user + system) first, wall time second: on a shared
# machine the CPU time is what the program itself spent. Not part of the
# test command. Builds in build-bench/ (the preset "bench": Release, no
# window).
set -eu
cd "$(dirname "$0")/.."
ROOT=$(pwd)
BUILD=$ROOT/build-bench
SCALE=1
RUNS=5
OUT=""
RECORD=0
while [ $# -gt 0 ]; do
  case "$1" in
    --quick) SCALE=0.1; RUNS=3 ;;
    --scale) SCALE=$2; shift ;;
    --runs) RUNS=$2; shift ;;
    --out) OUT=$2; shift ;;
    --record-output) RECORD=1 ;;
    *) echo "usage: sh scripts/bench.sh [--quick] [--scale F] [--runs N] [--out FILE] [--record-output]" >&2; exit 2 ;;
  esac
  shift
done

sh scripts/deps.sh

cmake --preset bench >/dev/null
cmake --build --preset bench -j 2 --target chanxref-cli chanxref-bench chanxref-gen-inputs >/dev/null
CLI=$BUILD/cli/chanxref-cli
EXPECTED=$ROOT/bench/expected-output.sha256

WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT INT TERM
TSV=$WORK/results.tsv
: > "$TSV"
: > "$WORK/sums"
: > "$WORK/differs"

# median FILE: the median of the numbers in FILE, one per line.
median() {
  sort -g "$1" | awk '{ v[NR] = $1 } END { if (NR % 2) print v[(NR + 1) / 2]; else print (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

# one_run DIR OUTPUT COMMAND: runs COMMAND (no shell) in DIR with its stdout
# in OUTPUT, once, and prints "cpu_ms wall_ms" of that run.
one_run() {
  if ! (cd "$1" && hyperfine -N --runs 1 --output="$2" --export-json "$WORK/one.json" "$3" >/dev/null 2>&1); then
    echo "bench.sh: failed in $1: $3" >&2
    return 1
  fi
  awk -F '[:,]' '
    /"mean"/ { wall = $2 } /"user"/ { user = $2 } /"system"/ { sys = $2 }
    END { printf "%.3f %.3f\n", (user + sys) * 1000, wall * 1000 }' "$WORK/one.json"
}

# check_output LABEL NAME FILE: the output's checksum against the recorded one.
check_output() {
  sum=$(sha256sum < "$3" | cut -d ' ' -f 1)
  key="$SCALE/$1/$2"
  printf '%s  %s\n' "$sum" "$key" >> "$WORK/sums"
  [ "$RECORD" -eq 1 ] && return 0
  expected=$(awk -v k="$key" '$2 == k { print $1 }' "$EXPECTED" 2>/dev/null)
  if [ -z "$expected" ]; then
    echo "$key: no recorded output for this scale" >> "$WORK/differs"
  elif [ "$expected" != "$sum" ]; then
    echo "$key: OUTPUT DIFFERS from the recorded output" >> "$WORK/differs"
  fi
}

# cli_case LABEL NAME DIR INPUT_BYTES ARGS...: chanxref-cli run in DIR:
# output checked, peak memory of one run, median CPU and wall time of RUNS
# runs (after one unmeasured run).
cli_case() {
  label=$1 name=$2 dir=$3 in_bytes=$4
  shift 4
  command="$CLI $*"
  (cd "$dir" && /usr/bin/time -f %M -o "$WORK/rss" $command > "$WORK/out.txt" 2>/dev/null) || true
  check_output "$label" "$name" "$WORK/out.txt"
  printf '%s\t%s\trss_kb\t%s\n%s\t%s\tcli_in\t%s\n%s\t%s\tcli_out\t%s\n' "$label" "$name" "$(tail -n 1 "$WORK/rss")" \
    "$label" "$name" "$in_bytes" "$label" "$name" "$(wc -c < "$WORK/out.txt")" >> "$TSV"
  : > "$WORK/cpu"
  : > "$WORK/wall"
  i=0
  while [ "$i" -lt "$RUNS" ]; do
    times=$(one_run "$dir" "$WORK/out.txt" "$command")
    set -- $times
    echo "$1" >> "$WORK/cpu"
    echo "$2" >> "$WORK/wall"
    i=$((i + 1))
  done
  printf '%s\t%s\tcli_cpu_ms\t%s\n%s\t%s\tcli_ms\t%s\n' "$label" "$name" "$(median "$WORK/cpu")" \
    "$label" "$name" "$(median "$WORK/wall")" >> "$TSV"
}

# whole_run LABEL DIR: the four views in one run with the folder's default
# files, and in the same rounds `wc -l` over those files plus `cat` of the
# run's output into a file.
whole_run() {
  label=$1 dir=$2
  names="Zap2It.txt SiliconDust.txt Scan.frq Sage.properties"
  in_bytes=$(cd "$dir" && cat $names | wc -c)
  cli_case "$label" whole "$dir" "$in_bytes" zap2it silicondust remap lineup
  cp "$WORK/out.txt" "$WORK/whole.txt"
  : > "$WORK/ref_cpu"
  : > "$WORK/ref_wall"
  i=-1
  while [ "$i" -lt "$RUNS" ]; do
    times=$(one_run "$dir" /dev/null "wc -l $names")
    set -- $times
    wc_cpu=$1 wc_wall=$2
    times=$(one_run "$dir" "$WORK/copy.txt" "cat $WORK/whole.txt")
    set -- $times
    if [ "$i" -ge 0 ]; then
      awk -v a="$wc_cpu" -v b="$1" 'BEGIN { printf "%.3f\n", a + b }' >> "$WORK/ref_cpu"
      awk -v a="$wc_wall" -v b="$2" 'BEGIN { printf "%.3f\n", a + b }' >> "$WORK/ref_wall"
    fi
    i=$((i + 1))
  done
  printf '%s\twhole\tref_cpu_ms\t%s\n%s\twhole\tref_ms\t%s\n' "$label" "$(median "$WORK/ref_cpu")" \
    "$label" "$(median "$WORK/ref_wall")" >> "$TSV"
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

  echo "== $label: chanxref-cli runs" >&2
  whole_run "$label" "$data"
  # A load alone prints the files view (names relative to $WORK, so that
  # the output is the same in every run): what was read and how many
  # records it gave.
  cli_case "$label" idle "$WORK" 0 --no-defaults files
  cli_case "$label" load/zap2it "$WORK" "$zb" --no-defaults --zap2it "$label/Zap2It.txt" files
  cli_case "$label" load/silicondust "$WORK" "$sb" --no-defaults --silicondust "$label/SiliconDust.txt" files
  cli_case "$label" load/frq "$WORK" "$fb" --no-defaults --frq "$label/Scan.frq" files
  cli_case "$label" load/properties "$WORK" "$pb" --no-defaults --properties "$label/Sage.properties" files
  cli_case "$label" view/zap2it "$WORK" "$zb" --no-defaults --zap2it "$Z" zap2it
  cli_case "$label" view/silicondust "$WORK" $((zb + sb)) --no-defaults --zap2it "$Z" --silicondust "$S" silicondust
  cli_case "$label" view/remap "$WORK" $((zb + sb + fb)) --no-defaults --zap2it "$Z" --silicondust "$S" --frq "$F" remap
  for sort in -1 0 1 2 3 4 5 6; do
    cli_case "$label" "view/lineup[$sort]" "$WORK" $((zb + pb)) --no-defaults --zap2it "$Z" --properties "$P" \
      --sort "$sort" lineup
  done

  echo "== $label: readers and views in process" >&2
  "$BUILD/bench/chanxref-bench" "$data" --tsv="$TSV" --label="$label" \
    --benchmark_repetitions="$RUNS" --benchmark_min_time=0.2 --benchmark_report_aggregates_only=true \
    --benchmark_enable_random_interleaving=true >&2
  rm -rf "$data"
done

if [ "$RECORD" -eq 1 ]; then
  { grep -v "^[0-9a-f]*  $SCALE/" "$EXPECTED" 2>/dev/null || true; cat "$WORK/sums"; } > "$WORK/expected"
  cp "$WORK/expected" "$EXPECTED"
  echo "recorded the outputs of scale $SCALE in $EXPECTED" >&2
fi

# The tables.
awk -F '\t' '
  { v[$1 SUBSEP $2 SUBSEP $3] = $4; if (!($2 in seen)) { seen[$2] = 1; names[++n] = $2 } }
  function get(l, k, f) { return v[l SUBSEP k SUBSEP f] }
  function mb(b) { return sprintf("%.1f", b / 1048576) }
  function growth(now, before) { return before == "" || before == 0 ? "" : sprintf("%.2fx", now / before) }
  function row(k, limit, kind,   s, l, c, lim, prev) {
    prev = ""
    for (s = 1; s <= 3; s++) {
      l = sizes[s]; c = get(l, k, "cpu_ms"); if (c == "") continue
      lim = get(l, limit, "cpu_ms")
      printf "| %s | %s | %s | %.1f | %.1f | %.2f | %s | %.1f | %.1f |\n", k, l, \
        (kind == "in" ? in_size(l, k) : out_size(l, k)), c, lim, c / lim, \
        growth(c, prev), get(l, k, "ms"), get(l, limit, "ms")
      prev = c
    }
  }
  function in_size(l, k,  f) { f = k; sub(/^(load|fresh|store)\//, "", f); sub(/\..*$/, "", f); return "in " mb(get(l, "in/" f, "bytes")) " MB" }
  function out_size(l, k,  g) { g = k; sub(/^view\//, "", g); return "out " mb(get(l, "out/" g, "bytes")) " MB" }
  BEGIN { split("x1 x2 x4", sizes, " ") }
  END {
    print "### Readers (in process; CPU ms are medians; limit: the plain read of the same file; store/: the plain read plus storing the loaded records, no search)"
    print ""
    print "| Reader | Size | Input | CPU ms | Limit CPU ms | Ratio | Growth | Wall ms | Limit wall ms |"
    print "|---|---|---|---|---|---|---|---|---|"
    for (i = 1; i <= n; i++) {
      k = names[i]
      if (k !~ /^(load|fresh|store)\//) continue
      limit = k; sub(/^(load|fresh|store)\//, "read/", limit)
      row(k, limit, "in")
    }
    print ""
    print "### Views (in process; limit: the plain hash join printing the same bytes, or writing the bytes for the listing)"
    print ""
    print "| View | Size | Output | CPU ms | Limit CPU ms | Ratio | Growth | Wall ms | Limit wall ms |"
    print "|---|---|---|---|---|---|---|---|---|"
    for (i = 1; i <= n; i++) {
      k = names[i]
      if (k !~ /^view\//) continue
      g = k; sub(/^view\//, "", g)
      limit = (get("x1", "base/" g, "cpu_ms") != "") ? "base/" g : "write/" g
      row(k, limit, "out")
    }
    print ""
    print "### Whole runs: `chanxref-cli zap2it silicondust remap lineup` in the folder, against `wc -l` over its four inputs plus `cat` of its output into a file"
    print ""
    print "| Size | In MB | Out MB | CLI CPU ms | wc + cat CPU ms | Ratio | Growth | CLI wall ms | wc + cat wall ms | Peak RSS MB |"
    print "|---|---|---|---|---|---|---|---|---|---|"
    prev = ""
    for (s = 1; s <= 3; s++) {
      l = sizes[s]; c = get(l, "whole", "cli_cpu_ms"); if (c == "") continue
      r = get(l, "whole", "ref_cpu_ms")
      printf "| %s | %s | %s | %.1f | %.1f | %.2f | %s | %.1f | %.1f | %s |\n", l, mb(get(l, "whole", "cli_in")), \
        mb(get(l, "whole", "cli_out")), c, r, c / r, growth(c, prev), get(l, "whole", "cli_ms"), \
        get(l, "whole", "ref_ms"), mb(get(l, "whole", "rss_kb") * 1024)
      prev = c
    }
    print ""
    print "### chanxref-cli, one load or view per run (medians; peak RSS above the idle run)"
    print ""
    print "| Run | Size | In MB | Out MB | CPU ms | Growth | Wall ms | Peak over idle MB | Records MB | Peak less records MB |"
    print "|---|---|---|---|---|---|---|---|---|---|"
    for (i = 1; i <= n; i++) {
      k = names[i]
      if (get("x1", k, "rss_kb") == "" || k == "idle" || k == "whole") continue
      prev = ""
      for (s = 1; s <= 3; s++) {
        l = sizes[s]; c = get(l, k, "cli_cpu_ms"); if (c == "") continue
        over = (get(l, k, "rss_kb") - get(l, "idle", "rss_kb")) * 1024
        f = k; sub(/^load\//, "", f)
        rec = (k ~ /^load\//) ? get(l, "records/" f, "bytes") : ""
        printf "| %s | %s | %s | %s | %.1f | %s | %.1f | %s | %s | %s |\n", k, l, mb(get(l, k, "cli_in")), \
          mb(get(l, k, "cli_out")), c, growth(c, prev), get(l, k, "cli_ms"), mb(over), \
          (rec == "" ? "" : mb(rec)), (rec == "" ? "" : mb(over - rec))
        prev = c
      }
    }
    printf "\nIdle chanxref-cli peak RSS: %s MB (x1 run).\n", mb(get("x1", "idle", "rss_kb") * 1024)
  }
' "$TSV" > "$WORK/tables.md"
cat "$WORK/tables.md"
[ -z "$OUT" ] || cp "$WORK/tables.md" "$OUT"
if [ -s "$WORK/differs" ]; then
  echo "" >&2
  cat "$WORK/differs" >&2
  if grep -q "DIFFERS" "$WORK/differs"; then exit 1; fi
elif [ "$RECORD" -eq 0 ]; then
  echo "chanxref-cli output: identical to the recorded output in every run" >&2
fi
