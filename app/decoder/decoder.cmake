# The decoder program quellix_decode (platform/DecoderProcess.h): the readers of files from outside
# run in it, one file per run, never in the program. It is built beside the program (build/app) in
# every build, with or without the UI, since the core's readers start it.
find_package(PkgConfig REQUIRED)
pkg_check_modules(FREEXL REQUIRED IMPORTED_TARGET freexl)
pkg_check_modules(WMF REQUIRED libwmf)
find_path(EMF2SVG_INCLUDE_DIR emf2svg.h REQUIRED)
find_library(EMF2SVG_LIBRARY emf2svg REQUIRED)
# Only the two libraries themselves: their own dependencies come with the shared objects.
find_library(WMF_LIBRARY wmf REQUIRED)
find_library(WMFLITE_LIBRARY wmflite REQUIRED)

# The checks of a metafile's records, made by the program before it starts the decoder and again by
# the decoder.
quellix_core_library(quellix_metafile_checks SOURCES decoder/MetafileChecks.cpp)

add_executable(quellix_decode
  decoder/DecoderMain.cpp
  decoder/DecoderTable.cpp
  decoder/XlsDecoder.cpp
  decoder/MetafileDecoders.cpp)
set_target_properties(quellix_decode PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${CMAKE_CURRENT_BINARY_DIR}")
target_include_directories(quellix_decode PRIVATE ${WMF_INCLUDE_DIRS} "${EMF2SVG_INCLUDE_DIR}")
# It draws pictures itself, with QtSvg, so that the program gets pixels and never markup.
find_package(Qt6 6.4 REQUIRED COMPONENTS Gui Svg)
target_link_libraries(quellix_decode PRIVATE quellix_foreign_readers quellix_results quellix_platform quellix_metafile_checks
  quellix_decoder_sandbox Qt6::Gui Qt6::Svg
  PkgConfig::FREEXL "${EMF2SVG_LIBRARY}" "${WMF_LIBRARY}" "${WMFLITE_LIBRARY}")
# The decoder starts for every file: only the shared libraries it calls are loaded.
target_link_options(quellix_decode PRIVATE -Wl,--as-needed)
