# Empty compiler generated dependencies file for tessela_editor.
# This may be replaced when dependencies are built.
