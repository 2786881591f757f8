// zaq: reads the eighteen numbers of a saved statistics screen and reports the
// gathered total and the market in food units.
#include "platform/console.h"
#include "platform/program.h"
#include "run.h"

int main(int argc, char** argv) {
  setup_console();
  return run(program_arguments(argc, argv));
}
