# Empty compiler generated dependencies file for tessela_terminal.
# This may be replaced when dependencies are built.
