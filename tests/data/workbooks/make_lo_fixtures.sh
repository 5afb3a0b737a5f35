#!/bin/sh
# Rebuilds lo_mixed.xlsx and lo_mixed.ods: LibreOffice Calc converts the
# hand-written flat ODS lo_mixed.fods, so the reader is tested on files a
# real spreadsheet program wrote. Needs libreoffice-calc; tests never run it.
set -e
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
for fmt in xlsx ods; do
  soffice --headless --convert-to "$fmt" --outdir "$out" lo_mixed.fods >/dev/null
  cp "$out/lo_mixed.$fmt" .
done
