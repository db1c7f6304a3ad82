file(REMOVE_RECURSE
  "CMakeFiles/tessela_terminal.dir/src/platform/terminal/terminal.cpp.o"
  "CMakeFiles/tessela_terminal.dir/src/platform/terminal/terminal.cpp.o.d"
)

# Per-language clean rules from dependency scanning.
foreach(lang CXX)
  include(CMakeFiles/tessela_terminal.dir/cmake_clean_${lang}.cmake OPTIONAL)
endforeach()
