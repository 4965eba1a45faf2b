# Export of results and the comparison data sets: the exchange tables, the files (XLSX written through
# our own writer over minizip, read through minizip and QtCore's XML reader; XLS read through FreeXL in the decoder program; the other export
# formats in the ExportWriters files: XLS through libgsf, Paradox through pxlib, dBase through shapelib,
# SPSS through ReadStat, Word through minizip, PDF through QtGui), the data grid
# rule and the copy from stored results are headless (quellix_results); their dialogs are forms
# (QuellixUi).
set(QUELLIX_EXCHANGE_SOURCES
  OutputExchange.cpp
  ExchangeFiles.cpp
  ExchangeTemplate.cpp
  ExportTextWriters.cpp
  ExportSheetWriters.cpp
  ExportTableWriters.cpp
  ExportDocumentWriters.cpp
  WorkbookReader.cpp
  DecodedRows.cpp
  OutputDataGrid.cpp
  StoredResults.cpp)
set(QUELLIX_EXCHANGE_FORMS
  forms/ExchangeFileForm.cpp
  forms/MatchColumnsForm.cpp
  forms/CreateOutputDataForm.cpp
  forms/SelectOutputDataForm.cpp)
# The readers of the foreign import formats (Paradox, dBase, HTML, Lotus, Quattro, XML, Access). They
# run only in the decoder program (app/decoder), which links them; the program reads these formats
# through it (ReadDecodedRows).
set(QUELLIX_FOREIGN_READER_SOURCES
  ForeignFileInput.cpp
  DatabaseFileReaders.cpp
  MarkupFileReaders.cpp
  LotusFileReaders.cpp)
