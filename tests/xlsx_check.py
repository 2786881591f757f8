"""The workbook of zaq --xlsx, read back by a real reader of the format.

    xlsx_check.py <zaq> <web_pictures>

openpyxl reads the file as a spreadsheet does. The results come first:
the picture, its gathered total, ZAQ, market balance and message, then the
eighteen readings. Each reading, gathered total and balance must be a
number with its thousands grouped, the ratio a number with a percentage
format that shows what the CSV's ZAQ field says, "no market" where a game
has none, and every name and message text, never a formula, as it was,
Cyrillic letters included. The rows are those of zaq --csv for the same
pictures, field by field, and a copy's row names the game it copies; below
them, after a blank row, the season's line of zaq --summary, and after
another the coefficients of config.txt as numbers. The header is bold and
filtered, the header row and the names are frozen and printed on every
page, at the sheet's own size, each column as wide as its widest cell, the
names and messages wrapping past 40 characters.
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
             "stray.bmp", odd, "notes.txt", "copy.bmp"]
    shutil.copy(os.path.join(work, "wraps.bmp"), os.path.join(work, "copy.bmp"))
    run = lambda *args: subprocess.run([zaq, *args, *names], cwd=work, capture_output=True)
    csv_run = run("--csv")
    xlsx_run = run("--xlsx", "zaq.xlsx")
    assert xlsx_run.stdout == b"", xlsx_run.stdout
    rows = list(csv.reader(io.StringIO(csv_run.stdout.decode("utf-8"), newline="")))
    games = sum(1 for fields in rows[1:] if fields[rows[0].index("gathered total")] != "")
    wrote = "zaq: wrote zaq.xlsx: %d games, %d picture left out\n" % (games, len(rows) - 1 - games)
    assert xlsx_run.stderr == csv_run.stderr + wrote.encode(), (xlsx_run.stderr, csv_run.stderr)
    assert xlsx_run.returncode == csv_run.returncode == 1  # notes.txt is no picture
    # Pictures of the same numbers as one before them, which the CSV leaves out.
    copies = {"игра.png": "=1+1.bmp", odd: "=1+1.bmp", "copy.bmp": "wraps.bmp"}
    for copy, first in copies.items():
        note = "zaq: %s: the same game as %s, counted once" % (copy.replace("\r", "\\r"), first)
        assert note.encode() in csv_run.stderr, (note, csv_run.stderr)

    sheet = openpyxl.load_workbook(os.path.join(work, "zaq.xlsx")).active
    every = [[c for c in row] for row in sheet.iter_rows()]
    # The games and the copies in the order read, a blank row, the season, a
    # blank row, the coefficients.
    games_end = len(rows) + len(copies)
    assert len(every) == games_end + 6, (len(every), len(rows))
    clean = lambda n: n.replace("\ufffe", "\ufffd").replace("\uffff", "\ufffd")
    copy_rows = [r for r in every[1:games_end] if clean(r[0].value) in map(clean, copies)]
    assert [clean(r[0].value) for r in copy_rows] == [clean(n) for n in copies], copy_rows
    cells = [r for r in every if r not in copy_rows]
    results = ["picture", "gathered total", "ZAQ", "market balance", "message"]
    order = results + [n for n in rows[0] if n not in results]
    assert [c.value for c in cells[0]] == order, [c.value for c in cells[0]]
    assert all(c.font.b for c in cells[0])
    column_of = {n: order.index(n) for n in order}

    zaq_column, message_column = column_of["ZAQ"], column_of["message"]
    for row, fields in zip(cells[1:len(rows)], rows[1:]):
        by_column = {c.column - 1: c for c in row if c.value is not None}
        name = by_column[0]
        shown = [n.replace("\ufffe", "\ufffd").replace("\uffff", "\ufffd") for n in names]
        assert name.data_type == "s" and name.value in shown, (name.value, name.data_type)
        # The CSV marks a formula's start with a quote; the workbook needs none.
        written = fields[0].replace("\ufffe", "\ufffd").replace("\uffff", "\ufffd")
        assert written in (name.value, "'" + name.value), (fields[0], name.value)
        no_market = fields[rows[0].index("gathered total")] != "" and fields[
            rows[0].index("ZAQ")] == ""
        for field_column, field in enumerate(fields[1:], start=1):
            column = column_of[rows[0][field_column]]
            cell = by_column.get(column)
            if column == zaq_column and no_market:
                assert cell.data_type == "s" and cell.value == "no market", cell.value
            elif field == "":
                assert cell is None, (name.value, column, cell.value)
            elif column == message_column:
                assert cell.data_type == "s" and cell.value == field, (cell.value, field)
                assert cell.alignment.wrap_text
            elif column == zaq_column:
                assert cell.data_type == "n" and "%" in cell.number_format, cell.number_format
                assert abs(cell.value * 100 - float(field)) <= 1e-9 * max(1, abs(float(field))), (
                    cell.value, field)
            else:
                assert cell.data_type == "n" and cell.value == int(field), (
                    name.value, column, cell.value, field)
                assert cell.number_format == "#,##0", cell.number_format
    for row, first in zip(copy_rows, copies.values()):
        by_column = {c.column - 1: c.value for c in row if c.value is not None}
        assert by_column == {0: row[0].value,
                             message_column: "the same game as %s, counted once" % first}, by_column
    season_row, blank = cells[len(rows) + 1], cells[len(rows)]
    assert all(c.value is None for c in blank + cells[len(rows) + 2])
    summary = run("--summary").stdout.decode("utf-8").splitlines()
    at = [i for i, line in enumerate(summary) if line.startswith("season ")][0]
    season = re.split(r"\s{2,}", summary[at])
    if len(season) == 4:  # the mark on a line of its own, where it does not fit
        season.append(summary[at + 1].strip())
    by_column = {c.column - 1: c.value for c in season_row if c.value is not None}
    assert by_column == {0: "season", 1: int(season[1]), zaq_column: by_column.get(zaq_column),
                         zaq_column + 1: int(season[3]), message_column: season[4]}, by_column
    assert abs(by_column[zaq_column] * 100 - float(season[2].rstrip("%"))) <= 1e-9, season
    assert all(c.font.b for c in season_row if c.value is not None)
    coefficients = [[c.value for c in row if c.value is not None] for row in cells[-3:]]
    assert coefficients == [["ks", 1.3], ["ki", 2.5], ["kg", 4]], coefficients
    assert all(row[1].data_type == "n" for row in cells[-3:])

    def width(cell):
        if cell.value is None:
            return 0
        if "%" in cell.number_format:
            text = ("%.6f" % (cell.value * 100)).rstrip("0")
            return len(text + ("0%" if text.endswith(".") else "%"))
        if cell.number_format == "#,##0":
            return len("{:,}".format(cell.value))
        if cell.row == 1:  # the header's words wrap
            return max(len(w) for w in str(cell.value).split(" "))
        return min(len(str(cell.value)), 40) if cell.alignment.wrap_text else len(str(cell.value))
    for column in range(len(order)):
        letter = openpyxl.utils.get_column_letter(column + 1)
        longest = max(width(row[column]) for row in every if column < len(row))
        shown_width = sheet.column_dimensions[letter].width
        assert longest <= shown_width <= longest + 3, (letter, longest, shown_width)
    # A row as tall as its longest wrapped text, at Calibri 11's 15 points a line.
    for row in every:
        texts = [c.value for c in row if isinstance(c.value, str) and c.alignment.wrap_text]
        tall = row[0].row == 1 or any(len(t) > 40 for t in texts)
        height = sheet.row_dimensions[row[0].row].height
        assert (height is not None and height >= 30) == tall, (row[0].value, height)
    assert sheet.freeze_panes == "B2", sheet.freeze_panes
    assert sheet.auto_filter.ref == "A1:W%d" % games_end, sheet.auto_filter.ref
    assert sheet.print_title_rows == "$1:$1" and sheet.print_title_cols == "$A:$A", (
        sheet.print_title_rows, sheet.print_title_cols)
    setup = sheet.page_setup
    assert not sheet.sheet_properties.pageSetUpPr or not sheet.sheet_properties.pageSetUpPr.fitToPage
    assert setup.orientation == "landscape" and setup.scale in (None, 100), setup
    assert sheet.print_options.gridLines
    print("zaq.xlsx: %d games read back as numbers and text, then the season and the coefficients"
          % (len(rows) - 1))
finally:
    shutil.rmtree(work)
