"""The workbook of a long season as LibreOffice shows and prints it.

    xlsx_print_check.py <zaq> <web_pictures>

A season of 300 games, copies and unsure games among them, written by zaq
--xlsx, is opened by LibreOffice Calc in English, German and Russian. Its
filter is shown, from the season's row over the games; printed to PDF, the
season's row is on the first page with its total grouped as the language
groups numbers, and every page carries the season's title above and its
number of the pages below.
"""
import os
import re
import shutil
import subprocess
import sys
import tempfile

zaq, writer = sys.argv[1], sys.argv[2]
work = tempfile.mkdtemp(prefix="zaq-print-")
try:
    subprocess.run([writer, work], check=True)
    season = os.path.join(work, "season")
    shots = os.path.join(work, "shots")
    os.mkdir(shots)
    # The season's 28 games over and over under their names and a copy's,
    # an unsure one and its resave: the copies are counted once.
    games = sorted(f for f in os.listdir(season) if f.endswith(".bmp"))
    for i in range(300):
        name = "игра %03d.bmp" % i if i % 10 else "game %03d - Copy.bmp" % i
        os.link(os.path.join(season, games[i % len(games)]), os.path.join(shots, name))
    for extra in ("stray.bmp", "resaved.bmp"):
        shutil.copy(os.path.join(work, extra), os.path.join(shots, extra))
    with open(os.path.join(work, "config.txt"), "w") as f:
        f.write("./ 1.3 2.5 4\n")
    book = os.path.join(work, "season.xlsx")
    subprocess.run([zaq, "--xlsx", book, "shots"], cwd=work, check=True, capture_output=True)
    summary = subprocess.run([zaq, "--summary", "shots"], cwd=work, capture_output=True,
                             check=True).stdout.decode()
    line = [l for l in summary.splitlines() if l.startswith("season ")][0]
    total = int(re.split(r"\s{2,}", line)[1])
    counted = int(re.search(r"(\d+) games?", line).group(1))

    groups = {"en-US": ",", "de-DE": r"\.", "ru-RU": "[ \u00a0\u202f]"}  # as PDF text has them
    for language, separator in groups.items():
        profile = os.path.join(work, "profile-" + language)
        os.makedirs(os.path.join(profile, "user"))
        with open(os.path.join(profile, "user", "registrymodifications.xcu"), "w") as f:
            f.write('<?xml version="1.0" encoding="UTF-8"?>\n'
                    '<oor:items xmlns:oor="http://openoffice.org/2001/registry" '
                    'xmlns:xs="http://www.w3.org/2001/XMLSchema" '
                    'xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance">'
                    '<item oor:path="/org.openoffice.Setup/L10N">'
                    '<prop oor:name="ooSetupSystemLocale" oor:op="fuse">'
                    "<value>%s</value></prop></item></oor:items>\n" % language)
        out = os.path.join(work, "out-" + language)
        for kind in ("pdf", "fods"):
            subprocess.run(["soffice", "-env:UserInstallation=file://" + profile, "--headless",
                            "--convert-to", kind, "--outdir", out, book],
                           check=True, capture_output=True, timeout=120)
        with open(os.path.join(out, "season.fods"), encoding="utf-8") as f:
            flat = f.read()
        ranges = re.findall(r"<table:database-range [^>]*>", flat)
        last = 2 + 300 + 2
        assert any('table:target-range-address="zaq.A2:zaq.Z%d"' % last in r and
                   'table:display-filter-buttons="true"' in r for r in ranges), (language, ranges)
        text = subprocess.run(["pdftotext", "-layout", os.path.join(out, "season.pdf"), "-"],
                              check=True, capture_output=True).stdout.decode()
        pages = text.split("\f")
        if not pages[-1].strip():
            pages.pop()
        grouped = "{:,}".format(total).replace(",", separator)
        first = pages[0]
        assert re.search(r"^season\s+" + grouped + r"\s", first, re.M), (language, first[:800])
        title = "ZAQ: a season of %d games" % counted
        for number, page in enumerate(pages, start=1):
            assert title in page, (language, number, page[:300])
            assert "Page %d of %d" % (number, len(pages)) in page, (language, number, page[-300:])
    print("season.xlsx: the filter shown, the season on page 1 and every page titled and "
          "numbered, in %s" % ", ".join(groups))
finally:
    shutil.rmtree(work)
