# Replays every fuzz corpus through its target's entry point in the normal
# test suite (no libFuzzer needed): one program and one test per target.
file(GLOB fuzz_srcs CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/Fuzz/Fuzz*.cpp)
foreach(src ${fuzz_srcs})
  get_filename_component(stem ${src} NAME_WE)
  string(SUBSTRING ${stem} 4 -1 name)
  string(TOLOWER ${name} lower)
  add_executable(replay_${lower} ${src} ${CMAKE_SOURCE_DIR}/Fuzz/ReplayMain.cpp)
  target_compile_options(replay_${lower} PRIVATE ${CVN_WARNINGS})
  target_link_libraries(replay_${lower} PRIVATE cvn_game cvn_test_support)
  add_test(NAME fuzz_corpus_${lower} COMMAND replay_${lower} ${CMAKE_SOURCE_DIR}/Fuzz/corpus/${lower})
endforeach()
