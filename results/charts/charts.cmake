# Result charts: their content is headless (compiled into quellix_results, no Qt); the chart panel and
# the view commands that draw it are Qt forms (compiled into QuellixUi).
set(QUELLIX_CHART_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/ChartRecords.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ChartBuilders.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ColorGrid.cpp)
set(QUELLIX_CHART_FORMS
  ${CMAKE_CURRENT_LIST_DIR}/forms/ChartPanel.cpp
  ${CMAKE_CURRENT_LIST_DIR}/forms/ChartAxes.cpp
  ${CMAKE_CURRENT_LIST_DIR}/forms/ChartLegend.cpp
  ${CMAKE_CURRENT_LIST_DIR}/forms/ChartPrinting.cpp
  ${CMAKE_CURRENT_LIST_DIR}/forms/ChartLook.cpp
  ${CMAKE_CURRENT_LIST_DIR}/forms/ChartMarksItem.cpp
  ${CMAKE_CURRENT_LIST_DIR}/forms/ColorGridItem.cpp
  ${CMAKE_CURRENT_LIST_DIR}/forms/ChartDepthItem.cpp
  ${CMAKE_CURRENT_LIST_DIR}/forms/ChartCurvesItem.cpp
  ${CMAKE_CURRENT_LIST_DIR}/forms/ChartCommands.cpp)
