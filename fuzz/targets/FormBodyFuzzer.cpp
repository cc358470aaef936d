// The service's decoding of form bodies and queries.
#include "http/FormData.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const std::string_view text(reinterpret_cast<const char *>(data), size);
    (void)FormData::parse(text);
    (void)FormData::isValidUtf8(text);
    // Whatever decodes, encodes back to something that decodes to the same bytes.
    if (const auto decoded = FormData::decode(text)) {
        const auto again = FormData::decode(FormData::encode(*decoded));
        if (!again || *again != *decoded)
            std::abort();
    }
    return 0;
}
