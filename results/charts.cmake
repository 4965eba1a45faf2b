# Result charts: their content is headless (compiled into quellix_results, no Qt); the chart panel and
# the view commands that draw it are Qt forms (compiled into QuellixUi).
set(QUELLIX_CHART_SOURCES
  ChartData.cpp
  ChartContent.cpp
  ColorGrid.cpp)
set(QUELLIX_CHART_FORMS
  forms/ChartPanel.cpp
  forms/ChartMarksItem.cpp
  forms/ColorGridItem.cpp
  forms/ChartDepthItem.cpp
  forms/ChartCurvesItem.cpp
  forms/ChartViews.cpp)
