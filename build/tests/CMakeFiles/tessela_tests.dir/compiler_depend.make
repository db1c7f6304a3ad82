# Empty compiler generated dependencies file for tessela_tests.
# This may be replaced when dependencies are built.
