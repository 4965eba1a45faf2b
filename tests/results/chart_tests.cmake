# Chart tests: the chart content without Qt, and the chart panel drawing it offscreen (its pictures
# are kept under the build tree in tests/results/chart-artefacts).
quellix_add_test(results_chart_test
  SOURCES
    charts/ChartContentTest.cpp
    charts/ColorGridTest.cpp)
quellix_add_test(results_chart_gui_test GUI
  SOURCES
    charts/ChartPanelTest.cpp)
