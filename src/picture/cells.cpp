// The cell table.
#include "picture/cells.h"

#include <algorithm>

// Fixes where each cell lies and folds those places into one enclosing span each way. Every cell
// is 11 rows by 70 columns, with neighbours starting 80 columns apart; rows count upward, so those
// at 670 show highest.
const Cell cells[cell_count] = {
    {{670, 681}, {532, 602}, "gathered wood"},  {{670, 681}, {612, 682}, "gathered gold"},
    {{670, 681}, {692, 762}, "gathered stone"}, {{670, 681}, {772, 842}, "gathered food"},
    {{670, 681}, {852, 922}, "gathered iron"},  {{670, 681}, {932, 1002}, "gathered coal"},
    {{514, 525}, {532, 602}, "bought wood"},    {{514, 525}, {612, 682}, "bought gold"},
    {{514, 525}, {692, 762}, "bought stone"},   {{514, 525}, {772, 842}, "bought food"},
    {{514, 525}, {852, 922}, "bought iron"},    {{514, 525}, {932, 1002}, "bought coal"},
    {{488, 499}, {532, 602}, "sold wood"},      {{488, 499}, {612, 682}, "sold gold"},
    {{488, 499}, {692, 762}, "sold stone"},     {{488, 499}, {772, 842}, "sold food"},
    {{488, 499}, {852, 922}, "sold iron"},      {{488, 499}, {932, 1002}, "sold coal"},
};

const char* const screen_rows[3] = {"gathered", "bought", "sold"};
const char* const screen_columns[6] = {"wood", "gold", "stone", "food", "iron", "coal"};

// Gives [488, 681), which also takes in rows no cell covers, such as 525 to 669.
Rows cell_rows() {
  Rows all = cells[0].rows;
  for (const Cell& c : cells) all = {std::min(all.x0, c.rows.x0), std::max(all.x, c.rows.x)};
  return all;
}

// Gives [532, 1002), the 470 columns window_of keeps of each line, so moving a cell outward widens
// every decoded window.
Columns cell_columns() {
  Columns all = cells[0].columns;
  for (const Cell& c : cells) {
    all = {std::min(all.y0, c.columns.y0), std::max(all.y, c.columns.y)};
  }
  return all;
}
