// The rows of --csv as a workbook any spreadsheet opens, whatever its
// language: an Office Open XML file, its numbers stored as numbers (the
// ratio as a fraction with a percentage format), its names and messages as
// text, which a spreadsheet never takes for a formula.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "valuation.h"
#include "writer.h"

// The workbook's bytes: a header row and a row for each picture, in order;
// false when they would pass the 4 GiB a workbook's zip holds.
bool xlsx_workbook(const std::vector<std::pair<std::string, Valued>>& pictures, std::string& bytes);

// Why the file may not become the workbook: a folder, or a file that is not
// a workbook, which is never written over; empty when it is none, or a
// workbook, which is replaced.
std::string workbook_refusal(const std::string& file);

// A ratio as the ratio line writes it, "53.219884" for 53.219884%, as the
// fraction it stands for, "0.53219884", exactly.
std::string percent_as_fraction(const std::string& percent);

// --xlsx FILE: the workbook, written to the file once every picture is read,
// whole or not at all; the messages on standard error, and a line that says
// what was written. False from written() when it could not be written,
// which it has said.
class XlsxWriter : public Writer {
 public:
  explicit XlsxWriter(std::string file) : file_(std::move(file)) {}
  void picture(const std::string& path, const Valued& picture) override;
  void end(const Tally& tally) override;
  bool written() const { return written_; }

 private:
  std::string file_;
  std::vector<std::pair<std::string, Valued>> pictures_;
  bool written_ = false;
};
