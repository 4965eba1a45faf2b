# Export of results and the comparison data sets: the exchange tables, the files (XLSX written through
# our own writer over minizip, read through minizip and QtCore's XML reader; XLS read through FreeXL in
# the decoder program; the other export formats in the ExportWriters files: XLS through libgsf, Paradox
# through pxlib, dBase through shapelib, SPSS through ReadStat, Word through minizip, PDF through QtGui),
# the data grid rule and the copy from stored results are headless (quellix_results); their dialogs are
# forms (QuellixUi).
set(QUELLIX_EXCHANGE_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/OutputExchange.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ExchangeFormats.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ExchangeExport.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ColumnMatching.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ImportRows.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ExchangeTemplate.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ExportWriters.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ExportTextWriters.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ExportSheetWriters.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ExportTableWriters.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ExportDocumentWriters.cpp
  ${CMAKE_CURRENT_LIST_DIR}/WorkbookReader.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DecodedRows.cpp
  ${CMAKE_CURRENT_LIST_DIR}/OutputDataGrid.cpp
  ${CMAKE_CURRENT_LIST_DIR}/OutputTimeCopy.cpp)
set(QUELLIX_EXCHANGE_FORMS
  ${CMAKE_CURRENT_LIST_DIR}/forms/ExchangeFileForm.cpp
  ${CMAKE_CURRENT_LIST_DIR}/forms/MatchColumnsForm.cpp
  ${CMAKE_CURRENT_LIST_DIR}/forms/CreateOutputDataForm.cpp
  ${CMAKE_CURRENT_LIST_DIR}/forms/SelectOutputDataForm.cpp)
