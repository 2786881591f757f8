# Fails when a source of the program includes a header of the C++ streams:
# their locales, linked in, double the static program and slow the start of
# every run. The program reads and writes through the C library instead.
file(GLOB_RECURSE sources ${SOURCES}/*.cpp ${SOURCES}/*.h)
set(found "")
foreach(source IN LISTS sources)
  file(STRINGS ${source} lines REGEX "^#include <(iostream|sstream|fstream|istream|ostream|iomanip|locale)>")
  if(lines)
    list(APPEND found "${source}: ${lines}")
  endif()
endforeach()
if(found)
  list(JOIN found "\n" found)
  message(FATAL_ERROR "the C++ streams, included:\n${found}")
endif()
