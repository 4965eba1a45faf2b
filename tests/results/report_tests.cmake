# The report: its text against hand-written golden files and its number formats (headless), and the
# Qt document, the report view, printing and saving (GUI).
quellix_add_test(results_report_test
  SOURCES
    ReportTestModels.cpp
    ReportNumbersTest.cpp
    ReportGoldenTest.cpp
    ReportSectionsTest.cpp
    ReportVariableSectionsTest.cpp)
if(QUELLIX_WITH_UI)
  find_package(Qt6 REQUIRED COMPONENTS Test)
endif()
quellix_add_test(results_report_gui_test GUI
  SOURCES
    ReportTestModels.cpp
    ReportViewTest.cpp
    ReportTableWidthTest.cpp
  LIBS Qt6::Test)
