# Sources of the model diagram.
# The headless part: the diagram's layout and its click test.
quellix_core_library(quellix_modelwindow
  SOURCES
    ${CMAKE_CURRENT_SOURCE_DIR}/DiagramLayout.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/DiagramClick.cpp
  LIBS quellix_model quellix_controls)

# The painter: drawing the layout on screen and printing it.
quellix_ui_sources(${CMAKE_CURRENT_SOURCE_DIR}/forms/ModelPainter.cpp)
