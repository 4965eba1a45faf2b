# The report: its content is written headless (quellix_results); the Qt document writer and the
# report view are forms (QuellixUi).
set(QUELLIX_REPORT_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/ReportBuilder.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ReportInputSections.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ReportResultSections.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ReportVariableSections.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ReportNumbers.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ReportTable.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ReportTextWriter.cpp)
set(QUELLIX_REPORT_FORMS
  ${CMAKE_CURRENT_LIST_DIR}/forms/ReportDocumentWriter.cpp
  ${CMAKE_CURRENT_LIST_DIR}/forms/ReportEditBars.cpp
  ${CMAKE_CURRENT_LIST_DIR}/forms/ReportPrintJob.cpp
  ${CMAKE_CURRENT_LIST_DIR}/forms/ReportView.cpp
  ${CMAKE_CURRENT_LIST_DIR}/forms/ReportSaving.cpp)
