// The console around the dialogue: prompt visibility and the final key press.
#pragma once

// On a terminal, every insertion into std::cout is shown at once, so that a
// prompt without a line end is visible before the program waits.
void setup_console();

// Waits for one key on the terminal, without echo, ignoring what was typed
// before. Returns at once when standard input is not a terminal: nobody can
// press a key there, and a script must not hang.
void wait_key();
