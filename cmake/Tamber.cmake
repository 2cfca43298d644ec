# Build helpers shared by every subsystem folder.

# tamber_refresh_automoc(<target> <sources>...)
# The folders are globbed: a file added to a folder reaches the target when the globs are
# checked again at the next build, which configures again. Qt's automatic moc step would not
# notice the new file (its stamp is newer than every file it knew), and a new header's moc
# output would be missing or stale. When the target's list of files differs from the one of
# the last configuration, the step's stamp is removed here, so the same build runs it again.
function(tamber_refresh_automoc target)
  set(_list ${CMAKE_CURRENT_BINARY_DIR}/CMakeFiles/${target}_files.txt)
  string(JOIN "\n" _now ${ARGN})
  set(_old "")
  if(EXISTS ${_list})
    file(READ ${_list} _old)
  endif()
  if(NOT _old STREQUAL _now)
    file(REMOVE ${CMAKE_CURRENT_BINARY_DIR}/${target}_autogen/timestamp)
    file(WRITE ${_list} "${_now}")
  endif()
endfunction()

# tamber_library(<name> [DEPS <targets>...])
# A static library of every .cpp/.h directly in the calling folder. Include paths are
# relative to the repository root ("db/ObjectList.h"). A library named <x>_widgets (or "ui")
# holds windows; every other one is a model layer and may not reach Qt Widgets
# (tamber_check_model_layers).
function(tamber_library name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB _src CONFIGURE_DEPENDS
    ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h
    ${CMAKE_CURRENT_SOURCE_DIR}/*.qrc)
  if(NOT _src)
    return()
  endif()
  add_library(${name} STATIC ${_src})
  tamber_refresh_automoc(${name} ${_src})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  set_property(GLOBAL APPEND PROPERTY TAMBER_LIBRARIES ${name})
endfunction()

# tamber_tests(<name> LIBS <targets>... [MAIN core|gui|widgets])
# In a test folder: every test_*.cpp goes into one GoogleTest executable <name>_tests with the
# shared test main (offscreen platform, temporary HOME, XDG folders and settings, boxes that
# answer themselves); every qt_*.cpp becomes a Qt Test executable of its own (a window test).
# MAIN chooses the application object of the GoogleTest main: core (QCoreApplication, model
# code that needs nothing of Qt Gui), gui (QGuiApplication, model code that may measure fonts
# or paint) or widgets (QApplication with the windows of the foundation installed). Without
# MAIN the executable is a widget test when LIBS holds a windows target (<name>_widgets) or
# Qt6::Widgets, otherwise a model test with the gui main. A model test executable never links
# Qt Widgets.
function(tamber_tests sub)
  cmake_parse_arguments(ARG "" "MAIN" "LIBS" ${ARGN})
  if(NOT ARG_MAIN)
    set(ARG_MAIN gui)
    foreach(_l ${ARG_LIBS})
      if(_l MATCHES "_widgets$" OR _l STREQUAL "Qt6::Widgets")
        set(ARG_MAIN widgets)
      endif()
    endforeach()
  endif()
  if(ARG_MAIN STREQUAL "widgets")
    set(_main tamber_test_main_widgets)
  elseif(ARG_MAIN STREQUAL "gui")
    set(_main tamber_test_main_gui)
  else()
    set(_main tamber_test_main)
  endif()
  file(GLOB _gt CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/test_*.cpp)
  file(GLOB _hdr CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  if(_gt)
    add_executable(${sub}_tests ${_gt} ${_hdr})
    tamber_refresh_automoc(${sub}_tests ${_gt} ${_hdr})
    target_link_libraries(${sub}_tests PRIVATE ${_main} ${ARG_LIBS} GTest::gtest GTest::gmock)
    gtest_discover_tests(${sub}_tests DISCOVERY_MODE PRE_TEST
      PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen"
      WORKING_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR})
    if(NOT ARG_MAIN STREQUAL "widgets")
      set_property(GLOBAL APPEND PROPERTY TAMBER_MODEL_TEST_EXECUTABLES ${sub}_tests)
    endif()
  endif()
  file(GLOB _qt CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/qt_*.cpp)
  foreach(_f ${_qt})
    get_filename_component(_n ${_f} NAME_WE)
    add_executable(${sub}_${_n} ${_f})
    target_link_libraries(${sub}_${_n} PRIVATE tamber_test_env ${ARG_LIBS} $<TARGET_NAME_IF_EXISTS:base_widgets>
                          Qt6::Test Qt6::Widgets)
    add_test(NAME ${sub}_${_n} COMMAND ${sub}_${_n} WORKING_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR})
    set_tests_properties(${sub}_${_n} PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
  endforeach()
endfunction()

# tamber_check_model_layers()
# Called once at the end of the top-level CMakeLists.txt, when every target exists. Every
# subsystem library that is no windows target (a name ending in "_widgets", or "ui") is a
# model layer: neither it nor anything it links, directly or through other targets, may be
# Qt Widgets. Adds the test "model_layers_without_widgets", which fails and names the path
# when one does, and "model_tests_without_widgets", which fails when a model test executable
# loads the widget library at run time (ldd).
function(_tamber_widget_path target path out)
  set(${out} "" PARENT_SCOPE)
  if(NOT TARGET ${target})
    return()
  endif()
  get_target_property(_aliased ${target} ALIASED_TARGET)
  if(_aliased)
    set(target ${_aliased})
  endif()
  if(target MATCHES "^Qt6?::Widgets")
    set(${out} "${path}" PARENT_SCOPE)
    return()
  endif()
  get_property(_walk GLOBAL PROPERTY _TAMBER_WALK)
  get_property(_seen GLOBAL PROPERTY _TAMBER_SEEN_${_walk}_${target})
  if(_seen)
    return()
  endif()
  set_property(GLOBAL PROPERTY _TAMBER_SEEN_${_walk}_${target} TRUE)
  get_target_property(_type ${target} TYPE)
  set(_deps "")
  if(NOT _type STREQUAL "INTERFACE_LIBRARY")
    get_target_property(_l ${target} LINK_LIBRARIES)
    if(_l)
      list(APPEND _deps ${_l})
    endif()
  endif()
  get_target_property(_il ${target} INTERFACE_LINK_LIBRARIES)
  if(_il)
    list(APPEND _deps ${_il})
  endif()
  foreach(_d ${_deps})
    # $<TARGET_NAME_IF_EXISTS:x>, $<LINK_ONLY:x> and the like: the target named inside.
    string(REGEX REPLACE "^\\$<[A-Z_]+:(.*)>$" "\\1" _d "${_d}")
    if(_d MATCHES "^\\$<" OR _d STREQUAL "")
      continue()
    endif()
    if(_d MATCHES "Qt6?::Widgets" OR _d MATCHES "Qt6?Widgets")
      set(${out} "${path} -> ${_d}" PARENT_SCOPE)
      return()
    endif()
    _tamber_widget_path(${_d} "${path} -> ${_d}" _found)
    if(_found)
      set(${out} "${_found}" PARENT_SCOPE)
      return()
    endif()
  endforeach()
endfunction()

function(tamber_check_model_layers)
  get_property(_libs GLOBAL PROPERTY TAMBER_LIBRARIES)
  set(_models "")
  set(_offenders "")
  foreach(_t ${_libs})
    if(_t MATCHES "_widgets$" OR _t STREQUAL "ui")
      continue()
    endif()
    list(APPEND _models ${_t})
    # A fresh walk for every model target.
    set_property(GLOBAL PROPERTY _TAMBER_WALK ${_t})
    _tamber_widget_path(${_t} "${_t}" _path)
    if(_path)
      list(APPEND _offenders "${_path}")
    endif()
  endforeach()
  if(_offenders)
    message(WARNING "Model layers that reach Qt Widgets: ${_offenders}")
  endif()
  string(REPLACE ";" "|" _models_arg "${_models}")
  string(REPLACE ";" "|" _offenders_arg "${_offenders}")
  if(TAMBER_BUILD_TESTS)
    add_test(NAME model_layers_without_widgets
      COMMAND ${CMAKE_COMMAND} "-DMODELS=${_models_arg}" "-DOFFENDERS=${_offenders_arg}"
              -P ${CMAKE_SOURCE_DIR}/cmake/CheckModelLayers.cmake)
    get_property(_exes GLOBAL PROPERTY TAMBER_MODEL_TEST_EXECUTABLES)
    set(_files "")
    foreach(_e ${_exes})
      list(APPEND _files "$<TARGET_FILE:${_e}>")
    endforeach()
    if(_files)
      string(REPLACE ";" "|" _files_arg "${_files}")
      add_test(NAME model_tests_without_widgets
        COMMAND ${CMAKE_COMMAND} "-DEXECUTABLES=${_files_arg}"
                -P ${CMAKE_SOURCE_DIR}/cmake/CheckModelExecutables.cmake)
    endif()
  endif()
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
