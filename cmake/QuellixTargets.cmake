# Precompiled headers: the standard library headers that most files include, for the forms also the
# widget kit's, for the tests also GoogleTest. Each library of the core and the UI library compiles its
# own; the tests share two, one for the headless tests (built with QuellixTestSupport) and one for the
# GUI tests (with QuellixGuiTestSupport), since their compile flags are those of their support library.
# A header that no longer matches the flags is reported (-Winvalid-pch) and the file is compiled without.
set(QUELLIX_PCH_STD
  <algorithm> <array> <chrono> <cmath> <cstdint> <filesystem> <fstream> <functional> <map> <memory>
  <optional> <set> <sstream> <stdexcept> <string> <string_view> <system_error> <utility> <vector>)
set(QUELLIX_PCH_WIDGETS
  <QAction> <QApplication> <QButtonGroup> <QComboBox> <QDialog> <QGridLayout> <QGroupBox> <QHBoxLayout>
  <QLabel> <QLineEdit> <QPainter> <QPointer> <QPushButton> <QRadioButton> <QString> <QTabWidget>
  <QVBoxLayout> <QWidget>)
set(QUELLIX_PCH_CORE ${QUELLIX_PCH_STD})
set(QUELLIX_PCH_UI ${QUELLIX_PCH_STD} ${QUELLIX_PCH_WIDGETS})
set(QUELLIX_PCH_TEST ${QUELLIX_PCH_STD} <gtest/gtest.h>)
set(QUELLIX_PCH_GUI_TEST ${QUELLIX_PCH_UI} <gtest/gtest.h>)

# quellix_precompile_headers(TARGET KIND [SHARED_BY]): TARGET compiles the headers of KIND (CORE, UI,
# TEST or GUI_TEST) itself, or, with SHARED_BY OWNER, uses those that OWNER compiled.
function(quellix_precompile_headers target kind)
  if(NOT QUELLIX_PCH)
    return()
  endif()
  cmake_parse_arguments(ARG "" "SHARED_BY" "" ${ARGN})
  if(ARG_SHARED_BY)
    target_precompile_headers(${target} REUSE_FROM ${ARG_SHARED_BY})
  else()
    target_precompile_headers(${target} PRIVATE ${QUELLIX_PCH_${kind}})
  endif()
endfunction()

# quellix_core_library(NAME SOURCES... [LIBS ...])
# A headless library of one folder: the repository root is its include path, and it links no Qt.
function(quellix_core_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC "${PROJECT_SOURCE_DIR}")
  target_link_libraries(${name} PUBLIC ${ARG_LIBS})
  target_link_libraries(QuellixCore INTERFACE ${name})
  quellix_precompile_headers(${name} CORE)
endfunction()

# quellix_ui_sources(SOURCES...): forms of one folder, compiled into QuellixUi.
function(quellix_ui_sources)
  if(QUELLIX_WITH_UI)
    target_sources(QuellixUi PRIVATE ${ARGN})
  endif()
endfunction()

# quellix_add_test(NAME SOURCES... [LIBS ...] [GUI])
# One GoogleTest binary, one CTest entry. Every test runs on Qt's offscreen platform with XDG
# folders of its own under the build tree, so no test touches the user's real settings.
# GUI tests link QuellixUi and the GUI test main (a QApplication and the scripted interaction
# service); they are left out when the UI is not built.
# The time limit of a test is a safety net against one that hangs, far above what the slowest needs
# under the sanitizers beside other work on a loaded machine; it holds for every way CTest is run
# (ctest's own --timeout yields to it).
function(quellix_add_test name)
  cmake_parse_arguments(ARG "GUI" "" "SOURCES;LIBS" ${ARGN})
  if(ARG_GUI AND NOT QUELLIX_WITH_UI)
    return()
  endif()
  add_executable(${name} ${ARG_SOURCES})
  if(ARG_GUI)
    target_link_libraries(${name} PRIVATE QuellixUi QuellixGuiTestSupport ${ARG_LIBS})
    # GUI tests start main windows, which look for the shipped empty databases.
    add_dependencies(${name} quellix_databases)
    quellix_precompile_headers(${name} GUI_TEST SHARED_BY QuellixGuiTestSupport)
  else()
    target_link_libraries(${name} PRIVATE QuellixCore QuellixTestSupport GTest::gtest_main ${ARG_LIBS})
    quellix_precompile_headers(${name} TEST SHARED_BY QuellixTestSupport)
  endif()
  set(xdg "${CMAKE_CURRENT_BINARY_DIR}/xdg/${name}")
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES
    TIMEOUT 900
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;XDG_CONFIG_HOME=${xdg}/config;XDG_DATA_HOME=${xdg}/data;XDG_DOCUMENTS_DIR=${xdg}/documents;HOME=${xdg}/home;QUELLIX_SOURCE_DIR=${PROJECT_SOURCE_DIR};QUELLIX_BINARY_DIR=${PROJECT_BINARY_DIR}")
endfunction()
