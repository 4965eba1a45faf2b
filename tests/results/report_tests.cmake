# The report: its text against hand-written golden files and its number formats (headless), and the
# Qt document, the report view, printing and saving (GUI).
quellix_add_test(results_report_test
  SOURCES
    report/ReportTestModels.cpp
    report/ReportNumbersTest.cpp
    report/ReportGoldenTest.cpp
    report/ReportSectionsTest.cpp
    report/ReportVariableSectionsTest.cpp
    report/ReportReopenTest.cpp)
# The reopen tests save into a copy of the built empty project database.
add_dependencies(results_report_test quellix_databases)
if(QUELLIX_WITH_UI)
  find_package(Qt6 REQUIRED COMPONENTS Test)
endif()
quellix_add_test(results_report_gui_test GUI
  SOURCES
    report/ReportTestModels.cpp
    report/ReportViewTest.cpp
    report/ReportTableWidthTest.cpp
  LIBS Qt6::Test)
