CMakeFiles/tessela_editor.dir/src/dos/dos_commands.cpp.o: \
 /work/main/src/dos/dos_commands.cpp /usr/include/stdc-predef.h \
 /work/main/src/dos/dos_commands.h
