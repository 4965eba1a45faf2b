#!/usr/bin/python3
"""Writes the XLS workbooks the import tests read, with Debian's python3-xlwt (apt-get install
python3-xlwt; only needed to write them again): run from this folder.

  depth.xls       a depth-layout set: 3 times of 2 depths, concentrations that need every digit
  time.xls        the same set in the time layout, as the time export writes it (ID, Times, depths)
  text_cell.xls   a depth-layout sheet whose third line holds a text cell among the numbers
"""
import xlwt

DEPTH_ROWS = [(10, 0, 1.0), (10, 0.5, 1.0 / 3.0), (20, 0, 0.9), (20, 0.5, 2.0 / 3.0), (40, 0, 0.7), (40, 0.5, 1.0 / 7.0)]
TIME_ROWS = [(0, -1, 0, 0.5), (1, 10, 1.0, 1.0 / 3.0), (2, 20, 0.9, 2.0 / 3.0), (3, 40, 0.7, 1.0 / 7.0)]


def write(name, header, rows):
    book = xlwt.Workbook()
    sheet = book.add_sheet("Data")
    for c, text in enumerate(header):
        sheet.write(0, c, text)
    for r, row in enumerate(rows, start=1):
        for c, value in enumerate(row):
            sheet.write(r, c, value)
    # A second sheet that the import must not read.
    book.add_sheet("Other").write(0, 0, "not this one")
    book.save(name)


write("depth.xls", ["Time", "Depth", "Concentration"], DEPTH_ROWS)
write("time.xls", ["ID", "Times", "Concentration_at_Depth_1", "Concentration_at_Depth_2"], TIME_ROWS)
write("text_cell.xls", ["Time", "Depth", "Concentration"], [(1, 0, 5), (1, "two", 3)])
