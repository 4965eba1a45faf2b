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
# The older workbook's decoder replaced by a stand-in that misbehaves.
add_dependencies(results_exchange_test quellix_fake_decoder)
target_compile_definitions(results_exchange_test PRIVATE QUELLIX_FAKE_DECODER="$<TARGET_FILE:quellix_fake_decoder>")
