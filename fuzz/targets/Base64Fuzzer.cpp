// The service's base64 (attachments arrive that way): arbitrary text decodes or is refused, and
// any bytes survive a round trip.
#include "core/Crypto.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char *>(data), size);
    (void)Crypto::base64Decode(bytes);
    const auto back = Crypto::base64Decode(Crypto::base64Encode(bytes));
    if (!back || *back != bytes)
        std::abort();
    return 0;
}
