// Runs the key decoder over random byte streams, cut into reads at random
// points with random pauses, and checks that every key is a character (1-255)
// or a PC key code, never 0, and that nothing is left waiting once the escape
// timeout has passed.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/key_decoder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    platform::KeyDecoder decoder;
    decoder.AddKeyString("\x1b[OZ", Key::F1);
    int64_t now = 0;
    size_t i = 0;
    auto check = [](KeyCode key) {
        if (key < 1 || (key > 255 && key < 259) || key > 419) std::abort();
    };
    while (i < size) {
        // A control byte: how many bytes the next read holds and how long
        // before it comes.
        const uint8_t control = data[i++];
        const size_t length = control & 0x0F;
        now += (control >> 4) * 4;  // 0 to 60 ms
        const size_t take = length < size - i ? length : size - i;
        decoder.Feed(std::string_view(reinterpret_cast<const char*>(data + i), take), now);
        i += take;
        while (KeyCode key = decoder.Next(now)) check(key);
    }
    while (KeyCode key = decoder.Next(now + platform::kEscapeTimeoutMs)) check(key);
    if (!decoder.Pending.empty()) std::abort();
    return 0;
}
