# Export, import and the comparison data sets: the exchange tables in a project database, the files
# (the workbook read back through unzip), the data grid rule and the copy from stored results.
quellix_add_test(results_exchange_test
  SOURCES
    OutputExchangeTest.cpp
    OutputDataSetsTest.cpp)
add_dependencies(results_exchange_test quellix_databases)
