# Empty dependencies file for tessela.
# This may be replaced when dependencies are built.
