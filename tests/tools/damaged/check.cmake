# Runs "tamber-project recalc" on one damaged project and compares its exit code and the
# database layer's messages on its standard error with what the case table says.
#   cmake -DTOOL=<tamber-project> -DCATALOGUE=<file> -DPROJECT=<file> -DEXIT=<code>
#         -DMESSAGES=<n;n...> -P check.cmake
execute_process(COMMAND ${TOOL} recalc --catalogue ${CATALOGUE} ${PROJECT}
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
set(problems "")
if(NOT rc STREQUAL EXIT)
  string(APPEND problems "exit code ${rc}, expected ${EXIT}\n")
endif()
foreach(n 5004 5027 5028 5029 5030 5031)
  # "<file>: warning 5029: <text>", one message a line.
  string(REGEX MATCH ": (error|warning|note) ${n}: " found "${err}")
  list(FIND MESSAGES ${n} wanted)
  if(found AND wanted EQUAL -1)
    string(APPEND problems "message ${n} reported, not expected\n")
  elseif(NOT found AND NOT wanted EQUAL -1)
    string(APPEND problems "message ${n} not reported\n")
  endif()
endforeach()
# A file that opens opens with what could be kept: its placements are described.
if((EXIT STREQUAL "0" OR EXIT STREQUAL "3") AND NOT out MATCHES "\"type\":\"placement\"")
  string(APPEND problems "no placement described\n")
endif()
if(problems)
  message(FATAL_ERROR "${PROJECT}:\n${problems}--- stderr:\n${err}--- stdout:\n${out}")
endif()
