// The rows of --csv as a workbook any spreadsheet opens, whatever its
// language: an Office Open XML file, its numbers stored as numbers (the
// ratio as a fraction with a percentage format), its names and messages as
// text, which a spreadsheet never takes for a formula; below them the
// season's line and the coefficients it was valued with. Each column is as
// wide as its widest cell, the header row stays in view, and the sheet
// prints as wide as a page.
#pragma once

#include <memory>
#include <string>

#include "out/output.h"
#include "out/writer.h"

// Why the file may not become the workbook: a folder, or a file that is not
// a workbook, which is never written over; empty when it is none, or a
// workbook, which is replaced.
std::string workbook_refusal(const std::string& file);

// A ratio as the ratio line writes it, "53.219884" for 53.219884%, as the
// fraction it stands for, "0.53219884", exactly.
std::string percent_as_fraction(const std::string& percent);

// --xlsx FILE: the workbook, written to the file as the games are read, in
// the same memory however many they are, the file taking the old one's
// place whole or not at all once they are; the messages on standard error,
// and a line that says what was written. Or its bytes to an output, at the
// end.
std::unique_ptr<Writer> workbook_writer(const std::string& file);
std::unique_ptr<Writer> workbook_writer(Output& bytes);
