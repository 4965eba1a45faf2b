# Export of results and the comparison data sets: the exchange tables, the files (XLSX written through
# libxlsxwriter, read through minizip and QtCore's XML reader; XLS read through FreeXL; the other export
# formats in the ExportWriters files: XLS through libgsf, Paradox through pxlib, dBase through shapelib,
# SPSS through ReadStat, Word through minizip, PDF through QtGui), the data grid
# rule and the copy from stored results are headless (quellix_results); their dialogs are forms
# (QuellixUi).
set(QUELLIX_EXCHANGE_SOURCES
  OutputExchange.cpp
  ExchangeFiles.cpp
  ExchangeSpecification.cpp
  ExportTextWriters.cpp
  ExportSheetWriters.cpp
  ExportTableWriters.cpp
  ExportDocumentWriters.cpp
  WorkbookReader.cpp
  OutputDataGrid.cpp
  StoredResults.cpp)
set(QUELLIX_EXCHANGE_FORMS
  forms/ExchangeFileForm.cpp
  forms/CreateOutputDataForm.cpp
  forms/SelectOutputDataForm.cpp)
