// A command family stands on the core and its prompts, the screen services, the codec and the platform.
#include "screen/video.h"
#include "codec/screen_file_writer.h"
#include "core/editor_state.h"
#include "platform/files.h"
#include "prompts/message_line.h"
