// zaq: reads the eighteen numbers of a saved statistics screen and reports the
// gathered total and the market in food units.
#include <new>

#include "platform/console.h"
#include "platform/program.h"
#include "run.h"

int main(int argc, char** argv) {
  setup_console();
  // The decoder's memory is bounded and the rest is small; should the system
  // still give no more, the run ends with a message, not an abort.
  try {
    return run(program_arguments(argc, argv));
  } catch (const std::bad_alloc&) {
    warn("zaq: out of memory");
    return 1;
  }
}
