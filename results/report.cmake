# The report: its content is written headless (quellix_results); the Qt document writer and the
# report view are forms (QuellixUi).
set(QUELLIX_REPORT_SOURCES
  ReportBuilder.cpp
  ReportInputSections.cpp
  ReportResultSections.cpp
  ReportVariableSections.cpp
  ReportNumbers.cpp
  ReportTable.cpp
  ReportTextWriter.cpp)
set(QUELLIX_REPORT_FORMS
  forms/ReportDocumentWriter.cpp
  forms/ReportEditBars.cpp
  forms/ReportPrintJob.cpp
  forms/ReportView.cpp)
