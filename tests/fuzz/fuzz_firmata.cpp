// Feeds arbitrary board bytes to the Firmata parser: values must stay in range, nothing may crash.
#include "ofArduino.h"

// The parser is compiled into this target (not taken from the uninstrumented library) so that the
// fuzzer sees its branches.
#include "../../platform/ofArduino.cpp"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FirmataParser parser;
    parser.feed(data, (int)size);
    for (int pin = -2; pin < 8; ++pin) {
        int value = parser.getAnalog(pin);
        if (value < -1 || value > 1023) std::abort();
        if ((pin < 0 || pin > 5) && value != -1) std::abort();
    }
    if (parser.sysexLength < 0 || parser.received < 0 || parser.received > 2) std::abort();
    return 0;
}
