# Replays, as tests, every fuzz target's seed corpus (fuzz/corpus/<target>),
# the inputs of past findings (fuzz/regressions/<target>) and, for the reader
# targets, the sample files (examples/ and examples/today/), through the same
# invariant checks as fuzzing.
include(${CMAKE_CURRENT_LIST_DIR}/targets.cmake)
chanxref_add_fuzz_support(chanxref_fuzz_replay_support)
foreach(target ${CHANXREF_FUZZ_TARGETS})
  add_executable(fuzz_${target}_replay ${CHANXREF_FUZZ_DIR}/${target}_fuzz.cpp ${CHANXREF_FUZZ_DIR}/replay_main.cpp)
  target_link_libraries(fuzz_${target}_replay PRIVATE chanxref_fuzz_replay_support)
  set(inputs "")
  foreach(folder corpus regressions)
    if(EXISTS ${CHANXREF_FUZZ_DIR}/${folder}/${target})
      list(APPEND inputs ${CHANXREF_FUZZ_DIR}/${folder}/${target})
    endif()
  endforeach()
  if(target IN_LIST CHANXREF_FUZZ_READER_TARGETS AND EXISTS ${PROJECT_SOURCE_DIR}/examples)
    list(APPEND inputs ${PROJECT_SOURCE_DIR}/examples ${PROJECT_SOURCE_DIR}/examples/today)
  endif()
  add_test(NAME fuzz_replay.${target} COMMAND fuzz_${target}_replay ${inputs})
endforeach()
