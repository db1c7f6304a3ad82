# Empty dependencies file for tessela_headless.
# This may be replaced when dependencies are built.
