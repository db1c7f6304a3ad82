CMakeFiles/tessela_editor.dir/src/pages/clear_screen.cpp.o: \
 /work/main/src/pages/clear_screen.cpp /usr/include/stdc-predef.h \
 /work/main/src/pages/clear_screen.h
