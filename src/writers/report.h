// The console's output: for each game, its path, its messages, its result
// lines and, for pictures named on the command line, the numbers read; then
// the summary of two games or more, and the folders' count lines.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "picture/screen_reading.h"
#include "writers/summary.h"
#include "writers/texts.h"
#include "writers/writer.h"

// The eighteen readings as the statistics screen shows them, a line for
// each of the rows gathered, bought and sold under a line of the resources;
// the readings stand row by row, each row from the left: wood, gold,
// stone, food, iron, coal. A cell in which no digit was found shows "?":
// its 0 was not read. A cell whose number has ink beside it that is no
// digit of the game's font shows it with a "?" after it: "565?".
// On a terminal of fewer `columns` than it takes, the columns only as wide
// as their words and numbers, and where that is still too wide, the
// resources in two tables of three.
std::string readings_table(const ScreenReading& screen, std::size_t columns = 0);

// Text whose lines are broken at their spaces to fit a terminal of
// `columns`, each line after the first of a break indented, as far as the
// width allows; a word wider than the terminal is kept whole.
std::string fitted(const std::string& text, std::size_t columns);

// What the console shows of each game: its block, with the numbers read or
// without, or nothing but its line in the summary.
enum class Blocks { with_readings, without_readings, none };

// The console's writer.
std::unique_ptr<Writer> console_writer(Blocks blocks);
