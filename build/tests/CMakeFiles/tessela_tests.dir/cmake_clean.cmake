file(REMOVE_RECURSE
  "CMakeFiles/tessela_tests.dir/unit/core/startup_test.cpp.o"
  "CMakeFiles/tessela_tests.dir/unit/core/startup_test.cpp.o.d"
  "tessela_tests"
  "tessela_tests.pdb"
  "tessela_tests[1]_tests.cmake"
)

# Per-language clean rules from dependency scanning.
foreach(lang CXX)
  include(CMakeFiles/tessela_tests.dir/cmake_clean_${lang}.cmake OPTIONAL)
endforeach()
