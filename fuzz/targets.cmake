# The fuzz targets, each in <name>_fuzz.cpp, and the support code they share.
# Included by fuzz/CMakeLists.txt (libFuzzer builds) and by the tests, which
# replay every target's seeds and past findings with any compiler.
set(CHANXREF_FUZZ_TARGETS zap2it silicondust sage_scan properties lineup views xmltv scan_log)
# Targets whose input is one whole file of a reader: the sample files in
# examples/ are seeds for them too.
set(CHANXREF_FUZZ_READER_TARGETS zap2it silicondust sage_scan properties xmltv scan_log)
set(CHANXREF_FUZZ_DIR ${CMAKE_CURRENT_LIST_DIR})

function(chanxref_add_fuzz_support name)
  add_library(${name} STATIC ${CHANXREF_FUZZ_DIR}/fuzz_support.cpp ${CHANXREF_FUZZ_DIR}/reference.cpp)
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC chanxref_core)
  # The guide's plain model parses with expat as well, a whole document at once,
  # inflated whole by zlib first when compressed.
  find_package(EXPAT 2.4 REQUIRED)
  find_package(ZLIB REQUIRED)
  target_link_libraries(${name} PRIVATE EXPAT::EXPAT ZLIB::ZLIB)
endfunction()
