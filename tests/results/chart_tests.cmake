# Chart tests: quellix_add_test(results_chart_test ...) and the GUI one.
