/*
 * Turns request parameters into form text, with one shared encoder for values and two different
 * rules for parameters whose value is absent or empty.
 */
#include "Net/FormEncoding.h"

namespace {

bool isKeptAsIs(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '.' || c == '_' || c == '~';
}

void appendEncoded(QByteArray &out, QStringView text) {
    static constexpr char hexDigits[] = "0123456789ABCDEF";
    // Encoding works on bytes, so one character can give several groups: "ü" is C3 BC and becomes
    // "%C3%BC".
    const QByteArray utf8 = text.toUtf8();
    for (const char c : utf8) {
        if (isKeptAsIs(c)) {
            out.append(c);
        } else if (c == ' ') {
            out.append('+');
        } else {
            // Where char is signed, a byte such as C3 would be negative and the shift would give
            // an index outside hexDigits; unsigned, it gives 12 and 3.
            const auto byte = static_cast<unsigned char>(c);
            out.append('%');
            out.append(hexDigits[byte >> 4]);
            out.append(hexDigits[byte & 0x0F]);
        }
    }
}

} // namespace

QByteArray formEncode(QStringView text) {
    QByteArray out;
    // Three bytes per unit covers ASCII text fully; other text may need more, and the array then
    // grows.
    out.reserve(text.size() * 3);
    appendEncoded(out, text);
    return out;
}

QByteArray encodeQuery(const RequestParams &params) {
    QByteArray query;
    for (const RequestParams::Entry &entry : params.entries()) {
        if (!query.isEmpty())
            query.append('&');
        appendEncoded(query, entry.key);
        if (entry.value && !entry.value->isEmpty()) {
            query.append('=');
            appendEncoded(query, *entry.value);
        }
    }
    return query;
}

QByteArray encodeBody(const RequestParams &params) {
    QByteArray body;
    for (const RequestParams::Entry &entry : params.entries()) {
        // An empty value is kept here, unlike in the query: a = "x y", b without value and c = ""
        // give "a=x+y&c=&".
        if (!entry.value)
            continue;
        body.append(entry.key.toUtf8());
        body.append('=');
        appendEncoded(body, *entry.value);
        body.append('&');
    }
    return body;
}
