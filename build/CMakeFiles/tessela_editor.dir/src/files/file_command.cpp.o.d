CMakeFiles/tessela_editor.dir/src/files/file_command.cpp.o: \
 /work/main/src/files/file_command.cpp /usr/include/stdc-predef.h \
 /work/main/src/files/file_command.h
