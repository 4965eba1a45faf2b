# Sources of the symbol libraries (headless, added to quellix_controls) and their forms.
target_sources(quellix_controls PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/SymbolLibrary.cpp
  ${CMAKE_CURRENT_LIST_DIR}/LibraryText.cpp
  ${CMAKE_CURRENT_LIST_DIR}/LibraryStore.cpp)

quellix_ui_sources(
  ${CMAKE_CURRENT_LIST_DIR}/forms/SymbolDrawing.cpp
  ${CMAKE_CURRENT_LIST_DIR}/forms/SymbolGrid.cpp
  ${CMAKE_CURRENT_LIST_DIR}/forms/SymbolColorShape.cpp
  ${CMAKE_CURRENT_LIST_DIR}/forms/SymbolChooser.cpp
  ${CMAKE_CURRENT_LIST_DIR}/forms/SymbolForm.cpp)
