# Export of results and the comparison data sets: the exchange tables, the files (XLSX written through
# libxlsxwriter, read through minizip and QtCore's XML reader; XLS read through FreeXL in the decoder program), the data grid
# rule and the copy from stored results are headless (quellix_results); their dialogs are forms
# (QuellixUi).
set(QUELLIX_EXCHANGE_SOURCES
  OutputExchange.cpp
  ExchangeFiles.cpp
  WorkbookReader.cpp
  DecodedRows.cpp
  OutputDataGrid.cpp
  StoredResults.cpp)
set(QUELLIX_EXCHANGE_FORMS
  forms/ExchangeFileForm.cpp
  forms/CreateOutputDataForm.cpp
  forms/SelectOutputDataForm.cpp)
