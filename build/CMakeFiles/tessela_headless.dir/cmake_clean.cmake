file(REMOVE_RECURSE
  "CMakeFiles/tessela_headless.dir/src/platform/headless/headless.cpp.o"
  "CMakeFiles/tessela_headless.dir/src/platform/headless/headless.cpp.o.d"
)

# Per-language clean rules from dependency scanning.
foreach(lang CXX)
  include(CMakeFiles/tessela_headless.dir/cmake_clean_${lang}.cmake OPTIONAL)
endforeach()
