CMakeFiles/tessela_editor.dir/src/macros/macro_command.cpp.o: \
 /work/main/src/macros/macro_command.cpp /usr/include/stdc-predef.h \
 /work/main/src/macros/macro_command.h
