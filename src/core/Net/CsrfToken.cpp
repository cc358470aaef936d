#include "Net/CsrfToken.h"

#include <QRandomGenerator>
#include <array>
#include <charconv>

const QString &CsrfToken::current() {
    // A forged page can neither read nor guess this value, so it comes from the cryptographically
    // secure generator, never from a seeded one.
    static const QString token = format(QRandomGenerator::system()->generateDouble());
    return token;
}

QString CsrfToken::format(double value) {
    // Fixed notation without a precision gives the shortest text that round-trips, and never
    // switches to an exponent for very small numbers.
    std::array<char, 400> buffer{};
    const auto [end, error] =
        std::to_chars(buffer.data(), buffer.data() + buffer.size(), value, std::chars_format::fixed);
    QString text = QString::fromLatin1(buffer.data(), error == std::errc{} ? end - buffer.data() : 0);
    if (!text.contains(QLatin1Char('.')))
        text += QStringLiteral(".0");
    return text;
}
