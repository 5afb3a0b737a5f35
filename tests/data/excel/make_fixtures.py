#!/usr/bin/python3
"""Writes the .xls fixtures of this folder with xlwt (Debian: python3-xlwt), a
writer independent of ours. xlwt leaves formula results empty, so its formula
record is patched to carry the cached results the reader must keep."""
import datetime
import struct

import xlwt
from xlwt import BIFFRecords

# Cached results, in the order the formulas are written: 1/3, TRUE, #VALUE!.
RESULTS = iter([struct.unpack('<Q', struct.pack('<d', 1 / 3))[0],
                0xFFFF000000010001, 0xFFFF0000000F0002])


def formula_with_result(self, row, col, xf_index, rpn, calc_flags=0):
    self._rec_data = struct.pack('<3HQHL', row, col, xf_index, next(RESULTS),
                                 calc_flags & 3, 0) + rpn


BIFFRecords.FormulaRecord.__init__ = formula_with_result

date = xlwt.easyxf(num_format_str='YYYY-MM-DD')
stamp = xlwt.easyxf(num_format_str='YYYY-MM-DD HH:MM:SS')
hours = xlwt.easyxf(num_format_str='[h]:mm:ss')

book = xlwt.Workbook(encoding='utf-8')
sheet = book.add_sheet('Mesures')
for col, name in enumerate(['Date', 'Stamp', 'Hours', 'Flag', 'Error', 'Formula']):
    sheet.write(0, col, name)
sheet.write(1, 0, datetime.date(2023, 3, 15), date)             # 45000
sheet.write(2, 0, 2958465, date)                                # 9999-12-31
sheet.write(3, 0, 100000, date)                                 # 2173-10-14
sheet.write(1, 1, 45000.52101273148, stamp)                     # 12:30:15.5
sheet.write(1, 2, 1.25, hours)                                  # 30 hours
sheet.write(2, 2, 0.0000115740740740741, hours)                 # one second
sheet.write(1, 3, True)
sheet.write(2, 3, False)
sheet.row(1).set_cell_error(4, 0x07)                            # #DIV/0!
sheet.row(2).set_cell_error(4, 0x2A)                            # #N/A
sheet.write(1, 5, xlwt.Formula('1/3'))
sheet.write(2, 5, xlwt.Formula('1=1'))
sheet.write(3, 5, xlwt.Formula('"a"+1'))
sheet.write(5, 0, 0.1)
sheet.write(5, 1, 'Größe')
book.add_sheet('Leer')
book.save('xlwt_1900.xls')

book = xlwt.Workbook(encoding='utf-8')
book.dates_1904 = True
sheet = book.add_sheet('Dates')
sheet.write(0, 0, 0, date)        # 1904-01-01
sheet.write(1, 0, 43538, date)    # 2023-03-15
sheet.write(2, 0, 43538.5, stamp)
sheet.write(3, 0, 7.5)            # a plain number stays as it is
book.save('xlwt_1904.xls')
