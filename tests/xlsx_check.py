"""The workbook of zaq --xlsx, read back by a real reader of the format.

    xlsx_check.py <zaq> <web_pictures>

openpyxl reads the file as a spreadsheet does. Under the header comes the
season's row: its results, what it counts with its games' mean, best and
worst ZAQ, and the totals of the eighteen readings; the games' filter
starts there. Then the games: the picture, its gathered total, ZAQ, market
balance and message, then the eighteen readings. Each reading, gathered
total and balance must be a number with its thousands grouped, the ratio a
number with a percentage format that shows what the CSV's ZAQ field says,
"no market" where a game has none, and every name and message text, never a
formula, as it was, Cyrillic letters included. The rows are those of zaq
--csv for the same pictures, field by field; a copy's row names the game it
copies, on one line. A doubted reading is filled amber and a cell of no
digit grey, each with a comment saying why, and the header's comment says
what the fills mean. After a blank row, the coefficients of config.txt as
numbers. The header and the season are frozen, the header row and the
names printed on every page, at the sheet's own size, under the season's
title and above the page's number, each column as wide as its widest cell,
the names and messages wrapping past 40 characters. Of an unsure picture
and the same game saved again, the one read surely counts in either order.
"""
import csv
import io
import os
import re
import shutil
import subprocess
import sys
import tempfile
import zipfile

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
             "stray.bmp", odd, "notes.txt", "copy.bmp", "painted.png", "resaved.bmp"]
    shutil.copy(os.path.join(work, "wraps.bmp"), os.path.join(work, "copy.bmp"))
    run = lambda *args, order=names: subprocess.run([zaq, *args, *order], cwd=work,
                                                    capture_output=True)
    csv_run = run("--csv")
    xlsx_run = run("--xlsx", "zaq.xlsx")
    assert xlsx_run.stdout == b"", xlsx_run.stdout
    rows = list(csv.reader(io.StringIO(csv_run.stdout.decode("utf-8"), newline="")))
    games = sum(1 for fields in rows[1:] if fields[rows[0].index("gathered total")] != "")
    wrote = "zaq: wrote zaq.xlsx: %d games, %d picture left out\n" % (games, len(rows) - 1 - games)
    assert xlsx_run.stderr == csv_run.stderr + wrote.encode(), (xlsx_run.stderr, csv_run.stderr)
    assert xlsx_run.returncode == csv_run.returncode == 1  # notes.txt is no picture
    # Pictures of the same numbers as one counted, which the CSV leaves out:
    # stray.bmp is unsure, and resaved.bmp the same game read surely.
    copies = {"игра.png": "=1+1.bmp", "stray.bmp": "resaved.bmp", odd: "=1+1.bmp",
              "copy.bmp": "wraps.bmp"}  # in the order read
    for copy, first in copies.items():
        if copy == "stray.bmp":
            continue
        note = "zaq: %s: the same game as %s, counted once" % (copy.replace("\r", "\\r"), first)
        assert note.encode() in csv_run.stderr, (note, csv_run.stderr)
    assert (b"zaq: resaved.bmp: counted instead of the unsure stray.bmp, the same game"
            in csv_run.stderr), csv_run.stderr

    book = os.path.join(work, "zaq.xlsx")
    sheet = openpyxl.load_workbook(book).active
    every = [[c for c in row] for row in sheet.iter_rows()]
    # The header, the season, the games and the copies in the order read, a
    # blank row, the coefficients.
    games_end = 1 + len(rows) + len(copies)
    assert len(every) == games_end + 4, (len(every), len(rows))
    clean = lambda n: n.replace("\ufffe", "\ufffd").replace("\uffff", "\ufffd")
    copy_rows = [r for r in every[2:games_end] if clean(r[0].value) in map(clean, copies)]
    assert [clean(r[0].value) for r in copy_rows] == [clean(n) for n in copies], copy_rows
    header, season_row = every[0], every[1]
    cells = [r for r in every[2:games_end] if r not in copy_rows]
    results = ["picture", "gathered total", "ZAQ", "market balance", "message"]
    ratios_of_games = ["mean ZAQ of a game", "best ZAQ of a game", "worst ZAQ of a game"]
    order = results + [n for n in rows[0] if n not in results] + ratios_of_games
    assert [c.value for c in header] == order, [c.value for c in header]
    assert all(c.font.b for c in header)
    column_of = {n: order.index(n) for n in order}
    first_reading = len(results)
    assert "amber" in header[first_reading].comment.text, header[first_reading].comment

    zaq_column, message_column = column_of["ZAQ"], column_of["message"]
    fills = {}
    for row, fields in zip(cells, rows[1:]):
        by_column = {c.column - 1: c for c in row if c.value is not None}
        name = by_column[0]
        shown = [clean(n) for n in names]
        assert name.data_type == "s" and name.value in shown, (name.value, name.data_type)
        # The CSV marks a formula's start with a quote; the workbook needs none.
        written = clean(fields[0])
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
                filled = cell.fill.fgColor.rgb if cell.fill.fill_type == "solid" else None
                if column >= first_reading:
                    fills[(name.value, order[column])] = (filled,
                                                          cell.comment and cell.comment.text)
    # The pointer's tip beside stray.bmp's sold stone, the painted-over sold
    # wood of painted.png: each filled and told; every other reading plain.
    told = {k: v for k, v in fills.items() if v != (None, None)}
    assert told == {("painted.png", "sold wood"): ("FFD9D9D9", "No digit was found in this cell.")}, told
    for row, first in zip(copy_rows, copies.values()):
        by_column = {c.column - 1: c.value for c in row if c.value is not None}
        assert by_column == {0: row[0].value,
                             message_column: "the same game as %s, counted once" % first}, by_column
        assert not any(c.alignment.wrap_text for c in row if c.value is not None)
    assert all(c.value is None for c in every[games_end])

    # The season's row, as zaq --summary says it, with the totals and the
    # games' own ratios of the games it counts: those read surely.
    summary = run("--summary").stdout.decode("utf-8").splitlines()
    at = [i for i, line in enumerate(summary) if line.startswith("season ")][0]
    season = re.split(r"\s{2,}", summary[at])
    if len(season) == 4:  # the mark on a line of its own, where it does not fit
        season.append(summary[at + 1].strip())
    by_column = {c.column - 1: c.value for c in season_row if c.value is not None}
    counted = [f for f in rows[1:] if f[rows[0].index("gathered total")] != ""
               and not f[-1].startswith("unsure")]
    # The CSV marks a name that starts like a formula with a quote.
    ratios = [(float(f[rows[0].index("ZAQ")]), f[0][1:] if f[0].startswith("'") else f[0])
              for f in counted
              if f[rows[0].index("ZAQ")] != ""]
    mean = sum(r for r, _ in ratios) / len(ratios)
    best = max(ratios, key=lambda r: r[0])
    worst = min(ratios, key=lambda r: r[0])
    mark = by_column[message_column]
    assert mark == "%s; best ZAQ: %s, worst: %s" % (season[4], best[1], worst[1]), (mark, season)
    at_mean = order.index(ratios_of_games[0])
    shown_ratios = [by_column[at_mean + i] * 100 for i in range(3)]
    for got, want in zip(shown_ratios, [mean, best[0], worst[0]]):
        assert abs(got - want) <= 1e-6, (shown_ratios, mean, best, worst)
    assert all("%" in c.number_format and c.font.b for c in season_row[at_mean:])
    totals = {order[c]: v for c, v in by_column.items() if first_reading <= c < at_mean}
    want = {n: sum(int(f[rows[0].index(n)]) for f in counted) for n in rows[0][1:19]}
    assert totals == want, (totals, want)
    assert by_column[0] == "season" and by_column[1] == int(season[1]), by_column
    assert by_column[zaq_column + 1] == int(season[3]), by_column
    assert abs(by_column[zaq_column] * 100 - float(season[2].rstrip("%"))) <= 1e-9, season
    assert all(c.font.b for c in season_row if c.value is not None)

    coefficients = [[c.value for c in row if c.value is not None] for row in every[-3:]]
    assert coefficients == [["ks", 1.3], ["ki", 2.5], ["kg", 4]], coefficients
    assert all(row[1].data_type == "n" for row in every[-3:])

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
        return min(len(str(cell.value)), 40)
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
    assert sheet.freeze_panes == "B3", sheet.freeze_panes
    assert sheet.auto_filter.ref == "A2:Z%d" % games_end, sheet.auto_filter.ref
    with zipfile.ZipFile(book) as z:
        defined = z.read("xl/workbook.xml").decode()
    assert ('<definedName name="_xlnm._FilterDatabase" localSheetId="0" hidden="1">'
            "zaq!$A$2:$Z$%d</definedName>" % games_end) in defined, defined
    assert sheet.print_title_rows == "$1:$1" and sheet.print_title_cols == "$A:$A", (
        sheet.print_title_rows, sheet.print_title_cols)
    assert sheet.oddHeader.left.text == "ZAQ: a season of %d games" % int(season[4].split()[0])
    assert sheet.oddHeader.right.text == "&D" and sheet.oddFooter.center.text == "Page &P of &N"
    setup = sheet.page_setup
    assert not sheet.sheet_properties.pageSetUpPr or not sheet.sheet_properties.pageSetUpPr.fitToPage
    assert setup.orientation == "landscape" and setup.scale in (None, 100), setup
    assert sheet.print_options.gridLines

    # The other way round, the clean picture first: the same rows, the unsure
    # one a copy of it.
    turned = [n for n in names if n != "resaved.bmp"]
    turned.insert(turned.index("stray.bmp"), "resaved.bmp")
    run("--xlsx", "turned.xlsx", order=turned)
    again = openpyxl.load_workbook(os.path.join(work, "turned.xlsx")).active
    rows_of = lambda s: {clean(r[0].value): [c.value for c in r[1:]]
                         for r in s.iter_rows(min_row=3) if r[0].value}
    mine, theirs = rows_of(sheet), rows_of(again)
    theirs["resaved.bmp"][message_column - 1] = mine["resaved.bmp"][message_column - 1]
    assert mine == theirs, (mine, theirs)
    # The unsure picture's row, become a copy's, keeps its room in the sheet
    # when the name of the game it copies is longer than all it held: the
    # name is shortened, and the workbook stays whole.
    deep = os.path.join(*(["&" * 200] * 8))
    os.makedirs(os.path.join(work, deep))
    shutil.copy(os.path.join(work, "resaved.bmp"), os.path.join(work, deep, "resaved.bmp"))
    long_name = os.path.join(deep, "resaved.bmp")
    run("--xlsx", "long.xlsx", order=["stray.bmp", long_name])
    far = openpyxl.load_workbook(os.path.join(work, "long.xlsx")).active
    shown = {r[0].value: r[message_column].value for r in far.iter_rows(min_row=3)
             if r[0].value and r[0].value.endswith(".bmp")}
    assert set(shown) == {"stray.bmp", long_name}, shown
    said = shown["stray.bmp"]
    assert said.startswith("the same game as &") and "\u2026" in said, said
    assert said.endswith("resaved.bmp, counted once") and len(said) < len(long_name), said
    print("zaq.xlsx: %d games read back as numbers and text, under the season's row, then the "
          "coefficients" % (len(rows) - 1))
finally:
    shutil.rmtree(work)
