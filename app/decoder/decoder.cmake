# The decoder program quellix_decode (platform/DecoderProcess.h): the readers of files from outside
# run in it, one file per run, never in the program. It is built beside the program (build/app) in
# every build, with or without the UI, since the core's readers start it.
find_package(PkgConfig REQUIRED)
pkg_check_modules(FREEXL REQUIRED IMPORTED_TARGET freexl)
# The container of an older workbook is read through libgsf before FreeXL reads the workbook.
pkg_check_modules(GSF REQUIRED IMPORTED_TARGET libgsf-1)
pkg_check_modules(WMF REQUIRED libwmf)
find_path(EMF2SVG_INCLUDE_DIR emf2svg.h REQUIRED)
find_library(EMF2SVG_LIBRARY emf2svg REQUIRED)
# Only the two libraries themselves: their own dependencies come with the shared objects.
find_library(WMF_LIBRARY wmf REQUIRED)
find_library(WMFLITE_LIBRARY wmflite REQUIRED)

# The checks of a metafile's records, made by the program before it starts the decoder and again by
# the decoder.
quellix_core_library(quellix_metafile_checks SOURCES decoder/MetafileChecks.cpp)

# The readers of the foreign import formats (Paradox, dBase, HTML, Lotus, Quattro, XML, Access). They
# run only in the decoder program, which links them; the program reads these formats through it
# (ReadDecodedRows).
set(QUELLIX_FOREIGN_READER_SOURCES
  decoder/ForeignFileInput.cpp
  decoder/DatabaseFileReaders.cpp
  decoder/MarkupFileReaders.cpp
  decoder/LotusFileReaders.cpp)
# The foreign readers are not part of the core: only the decoder program and their tests link them.
pkg_check_modules(PXLIB REQUIRED IMPORTED_TARGET pxlib)
pkg_check_modules(SHAPELIB REQUIRED IMPORTED_TARGET shapelib)
pkg_check_modules(LIBMDB REQUIRED IMPORTED_TARGET libmdb)
pkg_check_modules(LIBXML2 REQUIRED IMPORTED_TARGET libxml-2.0)
pkg_check_modules(LIBWPS REQUIRED IMPORTED_TARGET libwps-0.4 librevenge-0.0 librevenge-stream-0.0)
add_library(quellix_foreign_readers STATIC ${QUELLIX_FOREIGN_READER_SOURCES})
target_include_directories(quellix_foreign_readers PUBLIC "${PROJECT_SOURCE_DIR}")
target_link_libraries(quellix_foreign_readers PRIVATE PkgConfig::PXLIB PkgConfig::SHAPELIB PkgConfig::LIBMDB
  PkgConfig::LIBXML2 PkgConfig::LIBWPS Qt6::Core)

# The wall the decoder program puts up around itself; only the decoders link it.
pkg_check_modules(SECCOMP REQUIRED IMPORTED_TARGET libseccomp)
add_library(quellix_decoder_sandbox STATIC decoder/DecoderSandbox.cpp)
target_include_directories(quellix_decoder_sandbox PUBLIC "${PROJECT_SOURCE_DIR}")
target_link_libraries(quellix_decoder_sandbox PRIVATE PkgConfig::SECCOMP)
if(QUELLIX_SANITIZE)
  # The filter lets through what the sanitizers' own checks need.
  target_compile_definitions(quellix_decoder_sandbox PRIVATE QUELLIX_SANITIZE=1)
endif()

add_executable(quellix_decode
  decoder/DecoderMain.cpp
  decoder/DecoderFonts.cpp
  decoder/DecoderTable.cpp
  decoder/XlsDecoder.cpp
  decoder/MetafileDecoders.cpp)
set_target_properties(quellix_decode PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${CMAKE_CURRENT_BINARY_DIR}")
target_include_directories(quellix_decode PRIVATE ${WMF_INCLUDE_DIRS} "${EMF2SVG_INCLUDE_DIR}")
# It draws pictures itself, with QtSvg, so that the program gets pixels and never markup.
find_package(Qt6 6.4 REQUIRED COMPONENTS Gui Svg)
# Its fonts are set up through the font library itself, so that it never writes a cache.
pkg_check_modules(FONTCONFIG REQUIRED IMPORTED_TARGET fontconfig)
target_link_libraries(quellix_decode PRIVATE quellix_foreign_readers quellix_results quellix_platform quellix_metafile_checks
  quellix_decoder_sandbox Qt6::Gui Qt6::Svg PkgConfig::FONTCONFIG
  PkgConfig::FREEXL PkgConfig::GSF "${EMF2SVG_LIBRARY}" "${WMF_LIBRARY}" "${WMFLITE_LIBRARY}")
# The decoder starts for every file: only the shared libraries it calls are loaded.
target_link_options(quellix_decode PRIVATE -Wl,--as-needed)
