# Export, import and the comparison data sets: the exchange tables in a project database, the files
# (the workbook read back through unzip and through the import), the data grid rule and the copy from stored results.
# Damaged workbooks are made through minizip. The export formats without an import are read back by
# their own libraries (pxlib, shapelib, ReadStat, SQLite) and programs (python3, pdftotext).
find_package(PkgConfig REQUIRED)
pkg_check_modules(MINIZIP REQUIRED IMPORTED_TARGET minizip)
pkg_check_modules(PXLIB REQUIRED IMPORTED_TARGET pxlib)
pkg_check_modules(SHAPELIB REQUIRED IMPORTED_TARGET shapelib)
find_path(READSTAT_INCLUDE_DIR readstat.h REQUIRED)
find_library(READSTAT_LIBRARY readstat REQUIRED)
quellix_add_test(results_exchange_test
  SOURCES
    exchange/OutputExchangeTest.cpp
    exchange/OutputDataSetsTest.cpp
    exchange/ExportWritersTest.cpp
    exchange/ExportLimitsTest.cpp
  LIBS PkgConfig::MINIZIP PkgConfig::PXLIB PkgConfig::SHAPELIB ${READSTAT_LIBRARY} SQLite::SQLite3 Qt6::Gui)
target_include_directories(results_exchange_test PRIVATE ${READSTAT_INCLUDE_DIR})
add_dependencies(results_exchange_test quellix_databases)
# The older workbook's decoder replaced by a stand-in that misbehaves.
add_dependencies(results_exchange_test quellix_fake_decoder)
target_compile_definitions(results_exchange_test PRIVATE QUELLIX_FAKE_DECODER="$<TARGET_FILE:quellix_fake_decoder>")
# The export and import dialog driven as a user drives it (its pictures kept under the build tree in
# tests/results/exchange-artefacts).
quellix_add_test(results_exchange_gui_test GUI
  SOURCES
    exchange/ExchangeFileFormTest.cpp)
# An Access database of several tables played by the stand-in decoder.
if(TARGET results_exchange_gui_test)
  add_dependencies(results_exchange_gui_test quellix_fake_decoder)
  target_compile_definitions(results_exchange_gui_test PRIVATE QUELLIX_FAKE_DECODER="$<TARGET_FILE:quellix_fake_decoder>")
endif()
# The import of the formats that other programs' libraries read; Paradox and dBase fixtures are written
# through those libraries.
quellix_add_test(results_import_test
  SOURCES exchange/ForeignImportTest.cpp exchange/ExchangeRoundTripTest.cpp exchange/ImportBoundsTest.cpp
  LIBS quellix_foreign_readers PkgConfig::PXLIB PkgConfig::SHAPELIB)
# The import goes through the decoder program.
add_dependencies(results_import_test quellix_decode quellix_databases)
# The import walked in a model window for each format (its pictures kept under the build tree in
# tests/results/import-artefacts).
quellix_add_test(results_import_gui_test GUI
  SOURCES exchange/ImportWalkTest.cpp)
if(TARGET results_import_gui_test)
  add_dependencies(results_import_gui_test quellix_decode)
endif()
