// The games of --csv as a workbook any spreadsheet opens, whatever its
// language: an Office Open XML file, a row a game with its results first
// and the numbers read after them, its numbers stored as numbers (the
// ratio as a fraction with a percentage format, counts with their
// thousands grouped), its names and messages as text, which a spreadsheet
// never takes for a formula; below them the season's line and the
// coefficients it was valued with. The header and the names stay in view,
// and the sheet prints at its own size with both on every page.
#pragma once

#include <memory>
#include <string>

#include "platform/replacing.h"
#include "writers/output.h"
#include "writers/writer.h"

// The workbook that --xlsx names, as found before anything is read: the
// file it stands for, what stood there and why it may not become the
// workbook. Only a workbook that ZAQ wrote, and that no spreadsheet has
// saved since, is replaced, and never one that is read-only or open in
// another program; a link is followed, and the file it leads to replaced.
struct WorkbookFile {
  std::string name;  // as given, which messages call it
  std::string path;  // where it is written
  FileState was;
  std::string refusal;  // a line for standard error; empty when it may be written
};
WorkbookFile find_workbook(const std::string& name);

// A ratio as the ratio line writes it, "53.219884" for 53.219884%, as the
// fraction it stands for, "0.53219884", exactly.
std::string percent_as_fraction(const std::string& percent);

// --xlsx FILE: the workbook, written to the file as the games are read, in
// the same memory however many they are, the file taking the old one's
// place whole or not at all once they are, and not at all when no game was
// read; the messages on standard error, and a line that says what was
// written. Or its bytes to an output, at the end.
std::unique_ptr<Writer> workbook_writer(const WorkbookFile& file);
std::unique_ptr<Writer> workbook_writer(Output& bytes);
