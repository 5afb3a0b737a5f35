#!/bin/sh
# Reads the 1,000,000 x 10 benchmark workbook side by side: tallyra-batch
# (which lists the columns it read) and R's readxl, one after the other, each
# with its elapsed time, CPU time and peak memory, then the ratios of the elapsed
# and CPU times. R and readxl (r-base-core, r-cran-readxl) are needed by this
# benchmark only. The workbook is the one worksheet_io_bench writes.
#   bench/xlsx_vs_readxl.sh [BUILD_DIR]
set -eu
build=${1:-build}
file=${TMPDIR:-/tmp}/tallyra-bench-1Mx10.xlsx
[ -f "$file" ] || "$build/bench/worksheet_io_bench" --benchmark_filter=BM_ReadXlsx1Mx10 >/dev/null
measure() {
  /usr/bin/time -f "%e %U %S %M" -o "$tmp" "$@" >/dev/null
  read -r elapsed user system kib < "$tmp"
  cpu=$(echo "$user + $system" | bc)
  printf '%-8s %6.2f s elapsed %6.2f CPU-s %7.1f MiB peak\n' "$name" "$elapsed" "$cpu" "$(echo "$kib / 1024" | bc -l)"
}
tmp=$(mktemp)
trap 'rm -f "$tmp"' EXIT
name=tallyra; measure "$build/src/cli/tallyra-batch" "$file"; ours=$cpu; oursElapsed=$elapsed
name=readxl; measure Rscript -e "invisible(readxl::read_xlsx('$file'))"; theirs=$cpu
printf 'ratio tallyra/readxl: %.3f elapsed, %.3f CPU\n' "$(echo "$oursElapsed / $elapsed" | bc -l)" \
  "$(echo "$ours / $theirs" | bc -l)"
