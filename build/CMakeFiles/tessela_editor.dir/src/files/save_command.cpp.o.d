CMakeFiles/tessela_editor.dir/src/files/save_command.cpp.o: \
 /work/main/src/files/save_command.cpp /usr/include/stdc-predef.h \
 /work/main/src/files/save_command.h
