#!/bin/sh
# Reads a 65,535 x 7 .xls workbook side by side: tallyra-batch (which lists
# the columns it read) and xlrd, each with its elapsed time, CPU time and peak
# memory. The workbook is written once by xlwt (numbers, texts each its own,
# dates, integers), as another program writes them. python3-xlwt and
# python3-xlrd are needed by this benchmark only.
#   bench/xls_vs_xlrd.sh [BUILD_DIR]
set -eu
build=${1:-build}
file=${TMPDIR:-/tmp}/tallyra-bench-65535x7.xls
[ -f "$file" ] || /usr/bin/python3 - "$file" <<'PY'
import random, sys, xlwt
random.seed(3)
date = xlwt.easyxf(num_format_str='YYYY-MM-DD')
book = xlwt.Workbook(encoding='utf-8')
sheet = book.add_sheet('Data')
for r in range(65535):
    for c in range(7):
        if c in (0, 3, 5):
            sheet.write(r, c, random.uniform(-1000, 1000))
        elif c == 1:
            sheet.write(r, c, 'w%d' % random.randint(0, 60000))
        elif c == 2:
            sheet.write(r, c, 40000 + r % 1000, date)
        else:
            sheet.write(r, c, random.randint(0, 100))
book.save(sys.argv[1])
PY
tmp=$(mktemp)
trap 'rm -f "$tmp"' EXIT
measure() {
  /usr/bin/time -f "%e %U %S %M" -o "$tmp" "$@" >/dev/null
  read -r elapsed user system kib < "$tmp"
  printf '%-8s %6.2f s elapsed %6.2f CPU-s %7.1f MiB peak\n' "$name" "$elapsed" \
    "$(echo "$user + $system" | bc)" "$(echo "$kib / 1024" | bc -l)"
}
name=tallyra; measure "$build/src/cli/tallyra-batch" "$file"
name=xlrd; measure /usr/bin/python3 -c "import sys, xlrd
s = xlrd.open_workbook(sys.argv[1]).sheet_by_index(0)
for r in range(s.nrows): s.row_values(r)" "$file"
