CMakeFiles/tessela_editor.dir/src/help/quick_help.cpp.o: \
 /work/main/src/help/quick_help.cpp /usr/include/stdc-predef.h \
 /work/main/src/help/quick_help.h
