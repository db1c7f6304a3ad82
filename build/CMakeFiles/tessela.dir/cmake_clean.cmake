file(REMOVE_RECURSE
  "CMakeFiles/tessela.dir/src/main.cpp.o"
  "CMakeFiles/tessela.dir/src/main.cpp.o.d"
  "tessela"
  "tessela.pdb"
)

# Per-language clean rules from dependency scanning.
foreach(lang CXX)
  include(CMakeFiles/tessela.dir/cmake_clean_${lang}.cmake OPTIONAL)
endforeach()
