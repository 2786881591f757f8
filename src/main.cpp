// zaq: reads the eighteen numbers of a saved statistics screen and reports the
// gathered total and the market in food units.
#include <cstring>
#include <new>
#include <string>

#include "platform/console.h"
#include "platform/program.h"
#include "run.h"

int main(int argc, char** argv) {
  setup_console();
  int status = 1;
  // The decoder's memory is bounded and the rest is small; should the system
  // still give no more, the run ends with a message, not an abort.
  try {
    status = run(program_arguments(argc, argv));
  } catch (const std::bad_alloc&) {
    warn("zaq: out of memory");
  }
  // Output that never reached its file or pipe (a full disk, a closed
  // stream) is a failure that a script must hear of, and so is a message
  // that could not be said.
  if (const int error = output_error()) {
    warn(std::string("zaq: cannot write the output: ") + std::strerror(error));
    if (status == 0) status = 1;
  }
  flush_messages();
  if (warnings_lost() && status == 0) status = 1;
  return status;
}
