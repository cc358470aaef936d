// The service's picture decoding: uploads and group pictures are decoded and scaled from bytes any
// member may send.
#include "files/ImageTools.h"

#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char *>(data), size);
    if (ImageTools::inspect(bytes)) {
        (void)ImageTools::scaledJpeg(bytes, 64);
        (void)ImageTools::scaledPng(bytes, 64);
    }
    return 0;
}
