CMakeFiles/tessela_editor.dir/src/block/block_command.cpp.o: \
 /work/main/src/block/block_command.cpp /usr/include/stdc-predef.h \
 /work/main/src/block/block_command.h
