# Export, import and the comparison data sets: the exchange tables in a project database, the files
# (the workbook read back through unzip and through the import), the data grid rule and the copy from stored results.
# Damaged workbooks are made through minizip.
find_package(PkgConfig REQUIRED)
pkg_check_modules(MINIZIP REQUIRED IMPORTED_TARGET minizip)
quellix_add_test(results_exchange_test
  SOURCES
    OutputExchangeTest.cpp
    OutputDataSetsTest.cpp
  LIBS PkgConfig::MINIZIP)
add_dependencies(results_exchange_test quellix_databases)
# The import of the formats that other programs' libraries read; Paradox and dBase fixtures are written
# through those libraries.
pkg_check_modules(PXLIB REQUIRED IMPORTED_TARGET pxlib)
pkg_check_modules(SHAPELIB REQUIRED IMPORTED_TARGET shapelib)
quellix_add_test(results_import_test
  SOURCES ForeignImportTest.cpp
  LIBS quellix_foreign_readers PkgConfig::PXLIB PkgConfig::SHAPELIB)
# The import goes through the decoder program.
add_dependencies(results_import_test quellix_decode)
