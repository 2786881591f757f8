"""The workbook of zaq --xlsx, read back by a real reader of the format.

    xlsx_check.py <zaq> <web_pictures>

openpyxl reads the file as a spreadsheet does: each reading, gathered total
and balance must be a number, the ratio a number with a percentage format
that shows what the CSV's ZAQ field says, and every name and message text,
never a formula, as it was, Cyrillic letters included. The rows are those
of zaq --csv for the same pictures, field by field; below them, after a
blank row, the season's line of zaq --summary, and after another the
coefficients of config.txt as numbers. Each column is as wide as its widest
cell, the header row is frozen, and the sheet prints one page wide.
"""
import csv
import io
import os
import re
import shutil
import subprocess
import sys
import tempfile

import openpyxl

zaq, writer = sys.argv[1], sys.argv[2]
work = tempfile.mkdtemp(prefix="zaq-xlsx-")
try:
    subprocess.run([writer, work], check=True)
    # Names a spreadsheet would take for a formula, and in another script.
    shutil.copy(os.path.join(work, "sample.bmp"), os.path.join(work, "=1+1.bmp"))
    shutil.copy(os.path.join(work, "sample.png"), os.path.join(work, "игра.png"))
    # Characters XML cannot hold, and a carriage return, which it keeps only
    # as a reference.
    odd = "odd\ufffe\uffff\r.bmp"
    shutil.copy(os.path.join(work, "sample.bmp"), os.path.join(work, odd))
    with open(os.path.join(work, "config.txt"), "w") as f:
        f.write("./ 1.3 2.5 4\n")
    names = ["=1+1.bmp", "игра.png", "no-market.bmp", "wraps.bmp", "precision.png",
             "stray.bmp", odd, "notes.txt"]
    run = lambda *args: subprocess.run([zaq, *args, *names], cwd=work, capture_output=True)
    csv_run = run("--csv")
    xlsx_run = run("--xlsx", "zaq.xlsx")
    assert xlsx_run.stdout == b"", xlsx_run.stdout
    rows = list(csv.reader(io.StringIO(csv_run.stdout.decode("utf-8"), newline="")))
    games = sum(1 for fields in rows[1:] if fields[rows[0].index("gathered total")] != "")
    wrote = "zaq: wrote zaq.xlsx: %d games, %d picture left out\n" % (games, len(rows) - 1 - games)
    assert xlsx_run.stderr == csv_run.stderr + wrote.encode(), (xlsx_run.stderr, csv_run.stderr)
    assert xlsx_run.returncode == csv_run.returncode == 1  # notes.txt is no picture

    sheet = openpyxl.load_workbook(os.path.join(work, "zaq.xlsx")).active
    cells = [[c for c in row] for row in sheet.iter_rows()]
    # The games, a blank row, the season, a blank row, the coefficients.
    assert len(cells) == len(rows) + 6, (len(cells), len(rows))
    assert [c.value for c in cells[0]] == rows[0], [c.value for c in cells[0]]

    zaq_column, message_column = rows[0].index("ZAQ"), rows[0].index("message")
    for row, fields in zip(cells[1:len(rows)], rows[1:]):
        by_column = {c.column - 1: c for c in row if c.value is not None}
        name = by_column[0]
        shown = [n.replace("\ufffe", "\ufffd").replace("\uffff", "\ufffd") for n in names]
        assert name.data_type == "s" and name.value in shown, (name.value, name.data_type)
        # The CSV marks a formula's start with a quote; the workbook needs none.
        written = fields[0].replace("\ufffe", "\ufffd").replace("\uffff", "\ufffd")
        assert written in (name.value, "'" + name.value), (fields[0], name.value)
        for column, field in enumerate(fields[1:], start=1):
            cell = by_column.get(column)
            if field == "":
                assert cell is None, (name.value, column, cell.value)
            elif column == message_column:
                assert cell.data_type == "s" and cell.value == field, (cell.value, field)
            elif column == zaq_column:
                assert cell.data_type == "n" and "%" in cell.number_format, cell.number_format
                assert abs(cell.value * 100 - float(field)) <= 1e-9 * max(1, abs(float(field))), (
                    cell.value, field)
            else:
                assert cell.data_type == "n" and cell.value == int(field), (
                    name.value, column, cell.value, field)
    season_row, blank = cells[len(rows) + 1], cells[len(rows)]
    assert all(c.value is None for c in blank + cells[len(rows) + 2])
    summary = run("--summary").stdout.decode("utf-8").splitlines()
    at = [i for i, line in enumerate(summary) if line.startswith("season ")][0]
    season = re.split(r"\s{2,}", summary[at])
    if len(season) == 4:  # the mark on a line of its own, where it does not fit
        season.append(summary[at + 1].strip())
    by_column = {c.column - 1: c.value for c in season_row if c.value is not None}
    gathered = rows[0].index("gathered total")
    assert by_column == {0: "season", gathered: int(season[1]),
                         zaq_column: by_column.get(zaq_column),
                         zaq_column + 1: int(season[3]), message_column: season[4]}, by_column
    assert abs(by_column[zaq_column] * 100 - float(season[2].rstrip("%"))) <= 1e-9, season
    coefficients = [[c.value for c in row if c.value is not None] for row in cells[-3:]]
    assert coefficients == [["ks", 1.3], ["ki", 2.5], ["kg", 4]], coefficients
    assert all(row[1].data_type == "n" for row in cells[-3:])

    def shown(cell):
        if cell.value is None:
            return ""
        if "%" in cell.number_format:
            text = ("%.6f" % (cell.value * 100)).rstrip("0")
            return text + ("0%" if text.endswith(".") else "%")
        return str(cell.value)
    for column in range(len(rows[0])):
        letter = openpyxl.utils.get_column_letter(column + 1)
        longest = max(len(shown(row[column])) for row in cells if column < len(row))
        width = sheet.column_dimensions[letter].width
        assert longest <= width <= longest + 3, (letter, longest, width)
    assert sheet.freeze_panes == "A2", sheet.freeze_panes
    setup = sheet.page_setup
    assert sheet.sheet_properties.pageSetUpPr.fitToPage, "not fitted to the page"
    assert (setup.fitToWidth, setup.fitToHeight, setup.orientation) == (1, 0, "landscape"), setup
    print("zaq.xlsx: %d games read back as numbers and text, then the season and the coefficients"
          % (len(rows) - 1))
finally:
    shutil.rmtree(work)
