// The answer of every API call: strict UTF-8, a JSON object, an integer "status"."code".
#include "Net/RequestErrors.h"
#include "Net/Response.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const QByteArray body(reinterpret_cast<const char *>(data), qsizetype(size));
    try {
        const Response response = Response::fromBody(body);
        // A parsed answer is an object with a code, whatever else it holds.
        if (!response.jsonData())
            std::abort();
        (void)response.getRequestTimestamp();
        (void)response.getElement(QStringLiteral("status"));
    } catch (const MalformedResponseError &) {
    }
    return 0;
}
