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
std::string readings_table(const ScreenReading& screen);

// What the console shows of each game: its block, with the numbers read or
// without, or nothing but its line in the summary.
enum class Blocks { with_readings, without_readings, none };

// The console's writer.
std::unique_ptr<Writer> console_writer(Blocks blocks);
