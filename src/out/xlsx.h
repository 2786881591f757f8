// The rows of --csv as a workbook any spreadsheet opens, whatever its
// language: an Office Open XML file, its numbers stored as numbers (the
// ratio as a fraction with a percentage format), its names and messages as
// text, which a spreadsheet never takes for a formula.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "out/output.h"
#include "out/writer.h"

// The workbook's bytes: a header row and a row for each game, in order;
// false when they would pass the 4 GiB a workbook's zip holds.
bool xlsx_workbook(const std::vector<Game>& games, std::string& bytes);

// Why the file may not become the workbook: a folder, or a file that is not
// a workbook, which is never written over; empty when it is none, or a
// workbook, which is replaced.
std::string workbook_refusal(const std::string& file);

// A ratio as the ratio line writes it, "53.219884" for 53.219884%, as the
// fraction it stands for, "0.53219884", exactly.
std::string percent_as_fraction(const std::string& percent);

// --xlsx FILE: the workbook, written to the file once every game is read,
// whole or not at all, the messages on standard error, and a line that says
// what was written; or its bytes to an output.
std::unique_ptr<Writer> workbook_writer(const std::string& file);
std::unique_ptr<Writer> workbook_writer(Output& bytes);
