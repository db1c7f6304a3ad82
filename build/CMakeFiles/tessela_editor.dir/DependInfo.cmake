
# Consider dependencies only in project.
set(CMAKE_DEPENDS_IN_PROJECT_ONLY OFF)

# The set of languages for which implicit dependencies are needed:
set(CMAKE_DEPENDS_LANGUAGES
  )

# The set of dependency files which are needed:
set(CMAKE_DEPENDS_DEPENDENCY_FILES
  "/work/main/src/block/block_command.cpp" "CMakeFiles/tessela_editor.dir/src/block/block_command.cpp.o" "gcc" "CMakeFiles/tessela_editor.dir/src/block/block_command.cpp.o.d"
  "/work/main/src/colour/colour_dialog.cpp" "CMakeFiles/tessela_editor.dir/src/colour/colour_dialog.cpp.o" "gcc" "CMakeFiles/tessela_editor.dir/src/colour/colour_dialog.cpp.o.d"
  "/work/main/src/core/cursor.cpp" "CMakeFiles/tessela_editor.dir/src/core/cursor.cpp.o" "gcc" "CMakeFiles/tessela_editor.dir/src/core/cursor.cpp.o.d"
  "/work/main/src/core/editor_state.cpp" "CMakeFiles/tessela_editor.dir/src/core/editor_state.cpp.o" "gcc" "CMakeFiles/tessela_editor.dir/src/core/editor_state.cpp.o.d"
  "/work/main/src/core/main_loop.cpp" "CMakeFiles/tessela_editor.dir/src/core/main_loop.cpp.o" "gcc" "CMakeFiles/tessela_editor.dir/src/core/main_loop.cpp.o.d"
  "/work/main/src/core/read_key.cpp" "CMakeFiles/tessela_editor.dir/src/core/read_key.cpp.o" "gcc" "CMakeFiles/tessela_editor.dir/src/core/read_key.cpp.o.d"
  "/work/main/src/core/status_line.cpp" "CMakeFiles/tessela_editor.dir/src/core/status_line.cpp.o" "gcc" "CMakeFiles/tessela_editor.dir/src/core/status_line.cpp.o.d"
  "/work/main/src/dos/dos_commands.cpp" "CMakeFiles/tessela_editor.dir/src/dos/dos_commands.cpp.o" "gcc" "CMakeFiles/tessela_editor.dir/src/dos/dos_commands.cpp.o.d"
  "/work/main/src/files/file_command.cpp" "CMakeFiles/tessela_editor.dir/src/files/file_command.cpp.o" "gcc" "CMakeFiles/tessela_editor.dir/src/files/file_command.cpp.o.d"
  "/work/main/src/files/save_command.cpp" "CMakeFiles/tessela_editor.dir/src/files/save_command.cpp.o" "gcc" "CMakeFiles/tessela_editor.dir/src/files/save_command.cpp.o.d"
  "/work/main/src/help/quick_help.cpp" "CMakeFiles/tessela_editor.dir/src/help/quick_help.cpp.o" "gcc" "CMakeFiles/tessela_editor.dir/src/help/quick_help.cpp.o.d"
  "/work/main/src/macros/macro_command.cpp" "CMakeFiles/tessela_editor.dir/src/macros/macro_command.cpp.o" "gcc" "CMakeFiles/tessela_editor.dir/src/macros/macro_command.cpp.o.d"
  "/work/main/src/pages/clear_screen.cpp" "CMakeFiles/tessela_editor.dir/src/pages/clear_screen.cpp.o" "gcc" "CMakeFiles/tessela_editor.dir/src/pages/clear_screen.cpp.o.d"
  "/work/main/src/pages/page_list.cpp" "CMakeFiles/tessela_editor.dir/src/pages/page_list.cpp.o" "gcc" "CMakeFiles/tessela_editor.dir/src/pages/page_list.cpp.o.d"
  "/work/main/src/platform/display_memory.cpp" "CMakeFiles/tessela_editor.dir/src/platform/display_memory.cpp.o" "gcc" "CMakeFiles/tessela_editor.dir/src/platform/display_memory.cpp.o.d"
  "/work/main/src/platform/memory.cpp" "CMakeFiles/tessela_editor.dir/src/platform/memory.cpp.o" "gcc" "CMakeFiles/tessela_editor.dir/src/platform/memory.cpp.o.d"
  "/work/main/src/platform/working_directory.cpp" "CMakeFiles/tessela_editor.dir/src/platform/working_directory.cpp.o" "gcc" "CMakeFiles/tessela_editor.dir/src/platform/working_directory.cpp.o.d"
  "/work/main/src/screen/frame.cpp" "CMakeFiles/tessela_editor.dir/src/screen/frame.cpp.o" "gcc" "CMakeFiles/tessela_editor.dir/src/screen/frame.cpp.o.d"
  "/work/main/src/screen/message_line.cpp" "CMakeFiles/tessela_editor.dir/src/screen/message_line.cpp.o" "gcc" "CMakeFiles/tessela_editor.dir/src/screen/message_line.cpp.o.d"
  "/work/main/src/screen/video.cpp" "CMakeFiles/tessela_editor.dir/src/screen/video.cpp.o" "gcc" "CMakeFiles/tessela_editor.dir/src/screen/video.cpp.o.d"
  )

# Targets to which this target links.
set(CMAKE_TARGET_LINKED_INFO_FILES
  )

# Fortran module output directory.
set(CMAKE_Fortran_TARGET_MODULE_DIR "")
