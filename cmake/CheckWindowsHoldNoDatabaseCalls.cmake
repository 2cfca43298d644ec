# Fails when a source of the windows layer drives the object database itself: names an engine
# class or the system factory, or calls the factory's connection, file or default-factory
# operations. Opening, creating, importing and saving projects is model code (project/); the
# main window only passes the start-up factory along.
#
#   cmake -DDIR=<folder> -P CheckWindowsHoldNoDatabaseCalls.cmake
if(NOT DIR)
  message(FATAL_ERROR "DIR is not set")
endif()
set(_forbidden
  "CTDbEngine" "CTMemDbEngine" "CTResDbEngine" "CTFactory[^A-Za-z_]"
  "ConnectDatabase" "DisconnectDatabase" "SetDatabaseName" "GetDatabaseName" "GetDbEngine"
  "SaveFile" "OpenFile" "SetModifiedProc" "TestTable" "DatabaseConnected"
  "SetDefaultFactory" "GetAllRecordsOf" "->Connect\\(" "->Disconnect\\(")
file(GLOB_RECURSE _sources "${DIR}/*.cpp" "${DIR}/*.h")
set(_found "")
foreach(_src IN LISTS _sources)
  file(STRINGS "${_src}" _lines)
  set(_n 0)
  foreach(_line IN LISTS _lines)
    math(EXPR _n "${_n} + 1")
    foreach(_pattern IN LISTS _forbidden)
      if(_line MATCHES "${_pattern}")
        string(APPEND _found "\n  ${_src}:${_n}: ${_line}")
        break()
      endif()
    endforeach()
  endforeach()
endforeach()
if(_found)
  message(FATAL_ERROR "The windows drive the object database here:${_found}")
endif()
list(LENGTH _sources _count)
message(STATUS "${_count} sources of ${DIR} hold no database calls")
