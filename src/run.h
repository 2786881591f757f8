// The run of the program: the command line, config.txt, the dialogue, and
// each picture read, valued and reported.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "picture/screen.h"
#include "report.h"

// One picture read and valued, as the console, the CSV lines and the page
// show it.
struct PictureReport {
  ScreenReading screen;  // its messages, readings and size
  // When the picture could be read: the results and their lines.
  std::int32_t g = 0;
  bool market = false;
  Extended ZAQ;
  std::int32_t Raznica = 0;
  std::string lines;
};

// Values the readings of a picture read already; one that could not be read
// gets no results.
PictureReport value_screen(const ScreenReading& screen, const Coefficients& k);
PictureReport report_picture(const std::string& path, const Coefficients& k);

// The lines of --csv: the header, and a line for each picture.
std::string csv_header();
std::string csv_line(const std::string& path, const PictureReport& report);

// A picture's block of the dialogue: the path, the messages, the result
// lines and, with pictures on the command line, the numbers read, so that
// the player can check them against the screen. False when the picture
// could not be read; more_words adds that only the typed line's first word
// was used to a name that could not be opened.
bool say_picture(const std::string& path, PictureReport& report, bool show_readings,
                 bool more_words = false);

// The whole run with the arguments after the program's name; the exit status.
int run(const std::vector<std::string>& args);
