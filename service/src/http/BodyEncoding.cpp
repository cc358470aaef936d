/*
 * Sorts a Content-Encoding value into one of three kinds and unpacks zlib or gzip data, chunk by
 * chunk, into a new string. That string replaces the caller's body only once the stream has ended
 * properly, so after a failure the body still holds its compressed bytes.
 */
#include "http/BodyEncoding.h"

#include "http/HttpMessage.h"

#include <zlib.h>

#include <algorithm>

BodyEncoding::Kind BodyEncoding::of(const std::string &contentEncoding) {
    // A list such as "gzip, gzip" equals none of the names below and so counts as unsupported.
    const std::string_view name = trimSpaces(contentEncoding);
    if (name.empty() || equalsIgnoringCase(name, "identity")) {
        return Kind::identity;
    }
    if (equalsIgnoringCase(name, "gzip") || equalsIgnoringCase(name, "x-gzip") ||
        equalsIgnoringCase(name, "deflate")) {
        return Kind::compressed;
    }
    return Kind::unsupported;
}

std::optional<BodyEncoding::Failure> BodyEncoding::inflate(std::string &body, size_t limit) {
    z_stream stream{};
    // 15 + 32: a zlib or a gzip wrapper, whichever the data starts with.
    if (inflateInit2(&stream, 15 + 32) != Z_OK) {
        return Failure::malformed;
    }
    std::string out;
    char chunk[64 * 1024];
    stream.next_in = reinterpret_cast<Bytef *>(body.data());
    stream.avail_in = static_cast<uInt>(body.size());
    int result = Z_OK;
    while (result != Z_STREAM_END) {
        stream.next_out = reinterpret_cast<Bytef *>(chunk);
        stream.avail_out = sizeof chunk;
        result = ::inflate(&stream, Z_NO_FLUSH);
        if (result != Z_OK && result != Z_STREAM_END) {
            inflateEnd(&stream);
            return Failure::malformed;
        }
        const size_t produced = sizeof chunk - stream.avail_out;
        // Checked before appending, so the output never passes the limit: with a limit of 100000,
        // a second full chunk would make 131072 bytes and is refused.
        if (out.size() + produced > limit) {
            inflateEnd(&stream);
            return Failure::tooLarge;
        }
        out.append(chunk, produced);
        if (result == Z_OK && produced == 0 && stream.avail_in == 0) {
            inflateEnd(&stream); // the data ends before the compressed stream does
            return Failure::malformed;
        }
    }
    inflateEnd(&stream);
    body = std::move(out);
    return std::nullopt;
}
