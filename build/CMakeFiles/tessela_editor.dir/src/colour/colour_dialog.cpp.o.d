CMakeFiles/tessela_editor.dir/src/colour/colour_dialog.cpp.o: \
 /work/main/src/colour/colour_dialog.cpp /usr/include/stdc-predef.h \
 /work/main/src/colour/colour_dialog.h
