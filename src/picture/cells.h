// The statistics screen's eighteen cells: where each lies on the picture,
// in the order they are read. The readers, the ink search and the page all
// take the places from here.
#pragma once

#include <cstdint>

// Storage rows [x0, x), counted from the picture's bottom line up, as the
// game's BMP stores its lines.
struct Rows {
  std::int32_t x0, x;
};

// Pixel columns [y0, y), from the left edge.
struct Columns {
  std::int32_t y0, y;
};

struct Cell {
  Rows rows;
  Columns columns;
  const char* what;  // its statistics row and resource, for messages
};

// The rows gathered, bought and sold, each from the left: wood, gold, stone,
// food, iron, coal.
constexpr int cell_count = 18;
extern const Cell cells[cell_count];

// The statistics rows from the top and the resources from the left, as the
// screen shows them: cell i is in row i / 6 and column i % 6.
extern const char* const screen_rows[3];
extern const char* const screen_columns[6];

// What the cells cover together: the storage rows and the columns from the
// lowest to the highest.
Rows cell_rows();
Columns cell_columns();
