/*
 * Checks that a number is written as plain decimal text that reads back to exactly the same
 * double, and that the request token is one such number, kept for the life of the process.
 */
#include "Net/CsrfToken.h"
#include "Net/Request.h"

#include <charconv>
#include <cmath>
#include <gtest/gtest.h>

namespace {

// from_chars ignores the locale, and comparing the end pointer rejects text with anything left
// over. The start value -1 lies outside the token's range, so a failed parse cannot pass for a
// token.
double readBack(const QString &text) {
    const std::string digits = text.toStdString();
    double value = -1;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    EXPECT_EQ(error, std::errc{}) << digits;
    EXPECT_EQ(end, digits.data() + digits.size()) << digits;
    return value;
}

struct FormatCase {
    double value;
    const char *text;
};

void PrintTo(const FormatCase &value, std::ostream *out) {
    *out << value.text;
}

class CsrfTokenFormatTest : public ::testing::TestWithParam<FormatCase> {};

TEST_P(CsrfTokenFormatTest, WritesTheShortestDecimalThatReadsBack) {
    const QString text = CsrfToken::format(GetParam().value);
    EXPECT_EQ(text, QString::fromLatin1(GetParam().text));
    // Exact equality is intended: the text must lead back to the very same double, not to a near
    // one.
    EXPECT_EQ(readBack(text), GetParam().value);
}

// 0.1 needs one digit, while 0.30000000000000004 needs seventeen to differ from its neighbour 0.3.
// Zero keeps its fraction and is written 0.0.
INSTANTIATE_TEST_SUITE_P(
    Numbers, CsrfTokenFormatTest,
    ::testing::Values(FormatCase{0.5, "0.5"}, FormatCase{0.1, "0.1"}, FormatCase{0.0, "0.0"},
                      FormatCase{0.30000000000000004, "0.30000000000000004"},
                      FormatCase{0.9999999999999999, "0.9999999999999999"},
                      // Tiny numbers keep the plain form instead of switching to an exponent.
                      FormatCase{std::ldexp(1.0, -30), "0.0000000009313225746154785"}));

TEST(CsrfTokenTest, IsOneNumberInTheUnitIntervalPerProcess) {
    const QString token = Request::getCSRFToken();
    EXPECT_TRUE(token.startsWith(QStringLiteral("0."))) << token.toStdString();
    const double value = readBack(token);
    EXPECT_GE(value, 0.0);
    EXPECT_LT(value, 1.0);
    // Formatting the parsed value again gives the same text, so the token is already in its
    // shortest form.
    EXPECT_EQ(CsrfToken::format(value), token);
    // A second call must repeat the token instead of drawing a new number.
    EXPECT_EQ(Request::getCSRFToken(), token);
}

} // namespace
