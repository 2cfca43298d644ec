# Build helpers shared by every subsystem folder.

# tamber_library(<name> [DEPS <targets>...])
# A static library of every .cpp/.h directly in the calling folder. Include paths are
# relative to the repository root ("db/ObjectList.h").
function(tamber_library name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB _src CONFIGURE_DEPENDS
    ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h
    ${CMAKE_CURRENT_SOURCE_DIR}/*.qrc)
  if(NOT _src)
    return()
  endif()
  add_library(${name} STATIC ${_src})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  set_property(GLOBAL APPEND PROPERTY TAMBER_LIBRARIES ${name})
endfunction()

# tamber_tests(<subsystem> LIBS <targets>...)
# In tests/<subsystem>/: every test_*.cpp goes into one GoogleTest executable
# <subsystem>_tests (with the shared test main: offscreen platform, temporary HOME, XDG
# folders and settings); every qt_*.cpp becomes a Qt Test executable of its own.
function(tamber_tests sub)
  cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
  file(GLOB _gt CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/test_*.cpp)
  file(GLOB _hdr CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  if(_gt)
    add_executable(${sub}_tests ${_gt} ${_hdr})
    target_link_libraries(${sub}_tests PRIVATE tamber_test_main ${ARG_LIBS} GTest::gtest GTest::gmock)
    gtest_discover_tests(${sub}_tests DISCOVERY_MODE PRE_TEST
      PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen"
      WORKING_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR})
  endif()
  file(GLOB _qt CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/qt_*.cpp)
  foreach(_f ${_qt})
    get_filename_component(_n ${_f} NAME_WE)
    add_executable(${sub}_${_n} ${_f})
    target_link_libraries(${sub}_${_n} PRIVATE tamber_test_env ${ARG_LIBS} Qt6::Test Qt6::Widgets)
    add_test(NAME ${sub}_${_n} COMMAND ${sub}_${_n} WORKING_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR})
    set_tests_properties(${sub}_${_n} PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
  endforeach()
endfunction()

# tamber_benchmarks(LIBS <targets>...): every bench_*.cpp in the calling folder becomes a
# Google Benchmark executable. Built by default, never run by the test suite.
function(tamber_benchmarks)
  cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
  if(NOT ARG_LIBS)
    get_property(ARG_LIBS GLOBAL PROPERTY TAMBER_LIBRARIES)
  endif()
  file(GLOB _b CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/bench_*.cpp)
  foreach(_f ${_b})
    get_filename_component(_n ${_f} NAME_WE)
    add_executable(${_n} ${_f})
    target_link_libraries(${_n} PRIVATE ${ARG_LIBS} benchmark::benchmark_main)
  endforeach()
endfunction()

# tamber_embed_database(<target> NAME <name> SOURCE <file>)
# Turns a database text of the source tree into a compressed database file (tamber-db pack,
# which also refuses a text the program could not read) and adds it to the target's Qt
# resources as ":/databases/<name>", where the resource engine finds it by its logical name.
# Call it in the folder that defines the target.
function(tamber_embed_database target)
  cmake_parse_arguments(ARG "" "NAME;SOURCE" "" ${ARGN})
  if(NOT ARG_NAME OR NOT ARG_SOURCE)
    message(FATAL_ERROR "tamber_embed_database(${target}): NAME and SOURCE are required")
  endif()
  get_filename_component(_src ${ARG_SOURCE} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
  set(_dir ${CMAKE_CURRENT_BINARY_DIR}/embedded_databases/${target})
  set(_out ${_dir}/${ARG_NAME})
  add_custom_command(
    OUTPUT ${_out}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${_dir}
    COMMAND tamber-db pack ${_src} ${_out}
    DEPENDS tamber-db ${_src}
    COMMENT "Packing the database resource ${ARG_NAME}"
    VERBATIM)
  # The data is compressed already.
  qt_add_resources(${target} "tamber_db_${target}_${ARG_NAME}"
    PREFIX "/databases"
    BASE ${_dir}
    OPTIONS --no-compress
    FILES ${_out})
endfunction()

# tamber_embed_catalog(<target>)
# Adds the sample device catalogue that tools/catalog-gen builds from data/catalog (the
# compressed database file) to the target's Qt resources as ":/databases/Device_Database".
function(tamber_embed_catalog target)
  get_property(_packed GLOBAL PROPERTY TAMBER_CATALOG_PACKED)
  if(NOT _packed)
    message(FATAL_ERROR "tamber_embed_catalog(${target}): the catalogue generator is not part of the build")
  endif()
  get_filename_component(_dir ${_packed} DIRECTORY)
  set_source_files_properties(${_packed} PROPERTIES GENERATED TRUE)
  qt_add_resources(${target} "tamber_catalog_${target}"
    PREFIX "/databases"
    BASE ${_dir}
    OPTIONS --no-compress
    FILES ${_packed})
  add_dependencies(${target} sample_catalog)
endfunction()
