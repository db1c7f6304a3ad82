// The platform layer cannot see the headless backend, which runs the editor above it.
#include "headless/headless.h"
