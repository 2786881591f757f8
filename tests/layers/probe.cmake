# Builds one probe: cmake -DBUILD= -DTARGET= -DCONFIG= -DHEADER= -DEXPECTED=builds|refused -P probe.cmake
execute_process(COMMAND ${CMAKE_COMMAND} --build ${BUILD} --target ${TARGET} --config ${CONFIG}
                RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(EXPECTED STREQUAL "builds")
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${TARGET} does not build, though its layer uses ${HEADER}:\n${out}")
  endif()
  return()
endif()
if(status EQUAL 0)
  message(FATAL_ERROR "${TARGET} builds: its layer reaches ${HEADER}, which it must not")
endif()
# GCC: "picture/screen.h: No such file", Clang: "'picture/screen.h' file not found".
string(FIND "${out}" "${HEADER}: No such file" gcc)
string(FIND "${out}" "'${HEADER}' file not found" clang)
if(gcc EQUAL -1 AND clang EQUAL -1)
  message(FATAL_ERROR "${TARGET} fails, but not for want of ${HEADER}:\n${out}")
endif()
