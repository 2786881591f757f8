// The console: the dialogue's text, the typed name and the final key press.
#pragma once

#include <cstddef>
#include <string>

// On a terminal, all text written is shown at once, so that a prompt without
// a line end is visible before the program waits. A standard stream that was
// closed when the program started is opened on the null device the other way
// round (standard input for writing, the outputs for reading), before any
// file is opened: no file the program opens can then take its place, and
// whatever is written to it fails, and is told, as a closed stream's would.
void setup_console();

// Writes text to standard output. A terminal shows it at once; a file or a
// pipe has it before the program reads, waits or writes to standard error,
// so that the two outputs keep their order where they meet.
void say(const std::string& text);

// The columns of the terminal that standard output shows in, 80 where the
// terminal does not say; 0 where it goes elsewhere.
int terminal_columns();

// A line for standard error. The lines are held until the picture they are
// about is told (flush_messages), the program reads, waits or ends, or
// standard output is written; where both outputs are one file or pipe,
// what standard output holds goes first, so that each line stands where it
// was written.
void warn(const std::string& line);
// Writes the lines held for standard error, in one write.
void flush_messages();

// Hands what standard output holds to the system; 0 when every text said
// reached it, otherwise the errno of the first that did not (a full disk, a
// closed stream).
int output_error();
// Whether a line for standard error could not be written.
bool warnings_lost();

// Reads the typed line from its first word on: white space before it, empty
// lines included, is skipped, and the line ends at its line end. Empty at
// the end of input. False, with the rest unread, when the first word and the
// white space before it are longer than limit bytes; a longer line is taken
// as far as the limit, and *cut is set.
bool read_line(std::string& line, std::size_t limit, bool* cut);

// Waits for one key on the terminal, without echo, ignoring what was typed
// before, and then starts a new line there. Returns at once when standard
// input is not a terminal: nobody can press a key there, and a script must
// not hang.
void wait_key();
