#!/bin/sh
# Builds the small workbooks that show how other programs write cells the
# readers must take exactly (see workbook_reader_test.cpp), from hand-written
# XML zipped with zip. Run from this folder.
set -e
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
here=$(pwd)

ns='xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships"'
rel='http://schemas.openxmlformats.org/officeDocument/2006/relationships'
pkg='http://schemas.openxmlformats.org/package/2006/relationships'

# Fixed times, so that the same XML always zips to the same bytes.
stamp() { find "$1" -exec touch -d '2020-01-01 00:00:00' {} +; }

# xlsx NAME: zips the folder $tmp/NAME into NAME.xlsx.
xlsx() {
  rm -f "$here/$1.xlsx"
  stamp "$tmp/$1"
  (cd "$tmp/$1" && zip -q -X -r "$here/$1.xlsx" '[Content_Types].xml' _rels xl)
}

# skeleton NAME WORKBOOK_TARGET: the content types and the package's
# relationships of a workbook in $tmp/NAME.
skeleton() {
  mkdir -p "$tmp/$1/_rels" "$tmp/$1/xl/_rels" "$tmp/$1/xl/worksheets"
  cat > "$tmp/$1/[Content_Types].xml" <<XML
<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types"><Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/><Default Extension="xml" ContentType="application/xml"/><Override PartName="/xl/workbook.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml"/></Types>
XML
  cat > "$tmp/$1/_rels/.rels" <<XML
<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<Relationships xmlns="$pkg"><Relationship Id="rId1" Type="$rel/officeDocument" Target="$2"/></Relationships>
XML
}

# Relationships by absolute part names, as openpyxl writes them (and so
# pandas' to_excel): numbers, booleans and shared strings.
skeleton abs_targets /xl/workbook.xml
cat > "$tmp/abs_targets/xl/workbook.xml" <<XML
<workbook $ns><sheets><sheet name="Sheet1" sheetId="1" state="visible" r:id="rId1"/></sheets></workbook>
XML
cat > "$tmp/abs_targets/xl/_rels/workbook.xml.rels" <<XML
<Relationships xmlns="$pkg"><Relationship Id="rId1" Type="$rel/worksheet" Target="/xl/worksheets/sheet1.xml"/><Relationship Id="rId2" Type="$rel/styles" Target="/xl/styles.xml"/><Relationship Id="rId3" Type="$rel/sharedStrings" Target="/xl/sharedStrings.xml"/></Relationships>
XML
cat > "$tmp/abs_targets/xl/sharedStrings.xml" <<XML
<sst $ns uniqueCount="2"><si><t>x</t></si><si><t>flag</t></si></sst>
XML
cat > "$tmp/abs_targets/xl/styles.xml" <<XML
<styleSheet $ns><cellXfs count="1"><xf numFmtId="0" fontId="0" fillId="0" borderId="0"/></cellXfs></styleSheet>
XML
cat > "$tmp/abs_targets/xl/worksheets/sheet1.xml" <<XML
<worksheet $ns><sheetData><row r="1"><c r="A1" t="s"><v>0</v></c><c r="B1" t="s"><v>1</v></c></row><row r="2"><c r="A2" t="n"><v>1.5</v></c><c r="B2" t="b"><v>1</v></c></row><row r="3"><c r="A3" t="n"><v>-2</v></c><c r="B3" t="b"><v>0</v></c></row></sheetData></worksheet>
XML
xlsx abs_targets

# sheetIds that are not 1..n in tab order (Excel keeps them when sheets are
# moved or deleted), each sheet with cached formula results of its own.
skeleton sheet_ids xl/workbook.xml
cat > "$tmp/sheet_ids/xl/workbook.xml" <<XML
<workbook $ns><sheets><sheet name="Third" sheetId="3" r:id="rId3"/><sheet name="First" sheetId="1" r:id="rId1"/><sheet name="Seventh" sheetId="7" r:id="rId7"/></sheets></workbook>
XML
cat > "$tmp/sheet_ids/xl/_rels/workbook.xml.rels" <<XML
<Relationships xmlns="$pkg"><Relationship Id="rId1" Type="$rel/worksheet" Target="worksheets/sheet1.xml"/><Relationship Id="rId3" Type="$rel/worksheet" Target="worksheets/sheet3.xml"/><Relationship Id="rId7" Type="$rel/worksheet" Target="worksheets/sheet7.xml"/></Relationships>
XML
for n in 1 3 7; do
  cat > "$tmp/sheet_ids/xl/worksheets/sheet$n.xml" <<XML
<worksheet $ns><sheetData><row r="1"><c r="A1"><v>$n</v></c><c r="B1"><f>A1*10</f><v>${n}0</v></c><c r="C1" t="str"><f>"s"&amp;A1</f><v>s$n</v></c></row></sheetData></worksheet>
XML
done
xlsx sheet_ids

# Values as other writers spell them: blanks around a number, 17
# significant digits (as Excel writes them), the 1904 date system with date
# formats built in and of its own, and the cell types of item 6: a boolean
# formula result, an error without a formula, an error formula result, an
# empty shared string, a formula giving "", a formula without a stored
# result, texts escaped with _xHHHH_, inline rich text with a phonetic run.
skeleton values xl/workbook.xml
cat > "$tmp/values/xl/workbook.xml" <<XML
<workbook $ns><workbookPr date1904="1"/><sheets><sheet name="Values" sheetId="1" r:id="rId1"/></sheets></workbook>
XML
cat > "$tmp/values/xl/_rels/workbook.xml.rels" <<XML
<Relationships xmlns="$pkg"><Relationship Id="rId1" Type="$rel/worksheet" Target="worksheets/sheet1.xml"/><Relationship Id="rId2" Type="$rel/styles" Target="styles.xml"/><Relationship Id="rId3" Type="$rel/sharedStrings" Target="sharedStrings.xml"/></Relationships>
XML
cat > "$tmp/values/xl/styles.xml" <<XML
<styleSheet $ns><numFmts count="2"><numFmt numFmtId="164" formatCode="yyyy\-mm\-dd\ hh:mm"/><numFmt numFmtId="165" formatCode="0.00&quot; days&quot;;[Red]\-0.00"/></numFmts><cellStyleXfs count="1"><xf numFmtId="14"/></cellStyleXfs><cellXfs count="4"><xf numFmtId="0"/><xf numFmtId="14" applyNumberFormat="1"/><xf numFmtId="164" applyNumberFormat="1"/><xf numFmtId="165" applyNumberFormat="1"/></cellXfs></styleSheet>
XML
cat > "$tmp/values/xl/sharedStrings.xml" <<XML
<sst $ns count="3" uniqueCount="3"><si><t>first</t></si><si><t/></si><si><t>line_x000D_
two _x005F_x0041_</t></si></sst>
XML
cat > "$tmp/values/xl/worksheets/sheet1.xml" <<XML
<worksheet $ns><dimension ref="A1:D12"/><sheetData>
<row r="1"><c r="A1"><v> 41</v></c><c r="B1" s="1"><v>43831</v></c><c r="C1" t="b"><f>1&gt;0</f><v>1</v></c><c r="D1" t="s"><v>0</v></c></row>
<row r="2"><c r="A2"><v>41 </v></c><c r="B2" s="2"><v>43831.5</v></c><c r="C2" t="e"><v>#N/A</v></c><c r="D2" t="s"><v>1</v></c></row>
<row r="3"><c r="A3"><v>0.30000000000000004</v></c><c r="B3" s="3"><v>43831</v></c><c r="C3" t="e"><f>1/0</f><v>#DIV/0!</v></c><c r="D3" t="str"><f>""</f><v></v></c></row>
<row r="4"><c r="A4"><v>2.2250738585072014E-308</v></c><c r="B4" s="0"><v>43831</v></c><c r="C4"><f>SUM(A1:A3)</f></c><c r="D4" t="s"><v>2</v></c></row>
<row r="5"><c r="A5"><v>1.7976931348623157E+308</v></c><c r="C5" t="inlineStr"><is><r><t xml:space="preserve">rich </t></r><r><rPr><b/></rPr><t>text</t></r><rPh sb="0" eb="1"><t>フ</t></rPh></is></c><c r="D5" t="str"><f>"x"</f><v>x</v></c></row>
<row r="6"><c r="A6"><v>9007199254740993</v></c></row>
<row r="7"><c r="A7"><v>123456789.12345679</v></c></row>
<row r="8"><c r="A8"><v>4.9406564584124654E-324</v></c></row>
<row r="9"><c r="A9"><v>3.1415926535897931</v></c></row>
<row r="10"><c r="A10"><v>2.7182818284590451</v></c></row>
<row r="11"><c r="A11"><v>1.0000000000000002</v></c></row>
<row r="12"><c r="A12"><v>0.12345678901234568</v></c></row>
</sheetData></worksheet>
XML
xlsx values

# Relationships that name parts the archive lacks: a sheet, the styles of a
# workbook of the 1904 date system (so its dates cannot be told), and a
# drawing (an optional part, ignored), beside a sheet that is whole.
skeleton missing_part xl/workbook.xml
mkdir -p "$tmp/missing_part/xl/worksheets/_rels"
cat > "$tmp/missing_part/xl/workbook.xml" <<XML
<workbook $ns><workbookPr date1904="1"/><sheets><sheet name="Whole" sheetId="1" r:id="rId1"/><sheet name="Gone" sheetId="2" r:id="rId2"/></sheets></workbook>
XML
cat > "$tmp/missing_part/xl/_rels/workbook.xml.rels" <<XML
<Relationships xmlns="$pkg"><Relationship Id="rId1" Type="$rel/worksheet" Target="worksheets/sheet1.xml"/><Relationship Id="rId2" Type="$rel/worksheet" Target="worksheets/sheet2.xml"/><Relationship Id="rId3" Type="$rel/styles" Target="styles.xml"/></Relationships>
XML
cat > "$tmp/missing_part/xl/worksheets/_rels/sheet1.xml.rels" <<XML
<Relationships xmlns="$pkg"><Relationship Id="rId1" Type="$rel/drawing" Target="../drawings/drawing1.xml"/></Relationships>
XML
cat > "$tmp/missing_part/xl/worksheets/sheet1.xml" <<XML
<worksheet $ns><sheetData><row r="1"><c r="A1"><v>1</v></c></row><row r="2"><c r="A2"><v>2</v></c></row></sheetData><drawing r:id="rId1"/></worksheet>
XML
xlsx missing_part

# .ods: a text of three lines whose later lines start with blanks, as
# LibreOffice writes them (the first blank literally, the rest as text:s),
# and a formula giving "".
mkdir -p "$tmp/o/META-INF"
printf 'application/vnd.oasis.opendocument.spreadsheet' > "$tmp/o/mimetype"
cat > "$tmp/o/META-INF/manifest.xml" <<'XML'
<?xml version="1.0" encoding="UTF-8"?>
<manifest:manifest xmlns:manifest="urn:oasis:names:tc:opendocument:xmlns:manifest:1.0" manifest:version="1.2"><manifest:file-entry manifest:full-path="/" manifest:media-type="application/vnd.oasis.opendocument.spreadsheet"/><manifest:file-entry manifest:full-path="content.xml" manifest:media-type="text/xml"/></manifest:manifest>
XML
cat > "$tmp/o/content.xml" <<'XML'
<?xml version="1.0" encoding="UTF-8"?>
<office:document-content xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0" xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0" xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0" xmlns:calcext="urn:org:documentfoundation:names:experimental:calc:xmlns:calcext:1.0" office:version="1.3"><office:body><office:spreadsheet><table:table table:name="Lines">
<table:table-row><table:table-cell office:value-type="string" calcext:value-type="string"><text:p>first</text:p><text:p> <text:s/>second</text:p><text:p> third</text:p></table:table-cell><table:table-cell table:formula="of:=&quot;&quot;" calcext:value-type="string"><text:p/></table:table-cell><table:table-cell office:value-type="float" office:value="1" calcext:value-type="float"><text:p>1</text:p></table:table-cell></table:table-row>
</table:table></office:spreadsheet></office:body></office:document-content>
XML
rm -f lines.ods
stamp "$tmp/o"
(cd "$tmp/o" && zip -q -X -0 "$here/lines.ods" mimetype && zip -q -X -r "$here/lines.ods" META-INF content.xml)
