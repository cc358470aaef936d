/*
 * Checks how the bytes of an answer become a Response and what a caller can read from it. A body
 * that is a JSON object with an integer status code gives a Response, even when that code reports
 * an error, while other bodies make fromBody throw MalformedResponseError. A Response built
 * without a body carries only a failure code and no data. The tables of cases feed single answers
 * through the same parameterized test.
 */
#include "Net/Response.h"
#include "Net/RequestErrors.h"

#include <gtest/gtest.h>

namespace {

// With no data, the accessors return nullopt, including getRequestTimestamp, which gives the text
// "null" when an answer exists but lacks the time.
TEST(ResponseTest, WithoutAnAnswerItIsAFailureWithoutData) {
    EXPECT_EQ(Response().errorCode(), Response::genericFailureCode);
    EXPECT_FALSE(Response().success());
    const Response noAnswer(Response::noAnswerCode);
    EXPECT_EQ(noAnswer.errorCode(), 9998);
    EXPECT_FALSE(noAnswer.jsonData().has_value());
    EXPECT_FALSE(noAnswer.getElement(QStringLiteral("status")).has_value());
    EXPECT_FALSE(noAnswer.getRequestTimestamp().has_value());
}

struct AnswerCase {
    const char *body;
    int code;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// AnswerCase. Without it a failure would show the raw bytes of the struct instead of the body.
void PrintTo(const AnswerCase &value, std::ostream *out) {
    *out << value.body;
}

class ResponseCodeTest : public ::testing::TestWithParam<AnswerCase> {};

// An error code such as 1012 isn't a parsing failure: success is false, but the data stays
// readable.
TEST_P(ResponseCodeTest, TakesTheCodeFromTheStatus) {
    const Response response = Response::fromBody(QByteArray(GetParam().body));
    EXPECT_EQ(response.errorCode(), GetParam().code);
    EXPECT_EQ(response.success(), GetParam().code == 0);
    EXPECT_TRUE(response.jsonData().has_value());
}

// Blanks around the object, negative codes and further members are accepted. 2.0 counts as the
// integer 2, while 1.5 is among the malformed answers below.
INSTANTIATE_TEST_SUITE_P(Answers, ResponseCodeTest,
                         ::testing::Values(AnswerCase{R"({"status":{"code":0}})", 0},
                                           AnswerCase{R"({"status":{"code":1012,"text":"x"}})", 1012},
                                           AnswerCase{R"({"status":{"code":1113}, "login": null})", 1113},
                                           AnswerCase{R"( {"status":{"code":-5}} )", -5},
                                           AnswerCase{R"({"status":{"code":2.0}})", 2}));

class MalformedAnswerTest : public ::testing::TestWithParam<const char *> {};

TEST_P(MalformedAnswerTest, IsAnErrorForTheCaller) {
    EXPECT_THROW(Response::fromBody(QByteArray(GetParam())), MalformedResponseError);
}

// After the invalid UTF-8 come an empty body, text that isn't JSON, JSON that isn't an object, an
// object cut off before its last brace, and codes that are absent or of the wrong type. 1e20 is a
// whole number but far beyond the range of an int, so it has to be refused and not converted.
INSTANTIATE_TEST_SUITE_P(Answers, MalformedAnswerTest,
                         ::testing::Values("{\"status\":{\"code\":0},\"name\":\"\xFF\"}",
                                           // a multi-byte sequence cut off at the end
                                           "{\"status\":{\"code\":0}}\xC3",
                                           // an overlong encoding of "/"
                                           "{\"status\":{\"code\":0},\"p\":\"\xC0\xAF\"}",
                                           // a surrogate, and a code point beyond U+10FFFF
                                           "{\"status\":{\"code\":0},\"p\":\"\xED\xA0\x80\"}",
                                           "{\"status\":{\"code\":0},\"p\":\"\xF4\x90\x80\x80\"}", "",
                                           "<html>Bad Gateway</html>", "[{\"status\":{\"code\":0}}]", "0",
                                           R"({"status":{"code":0})", R"({"status":{}})", R"({"code":0})",
                                           R"({"status":0})", R"({"status":{"code":"0"}})",
                                           R"({"status":{"code":1.5}})", R"({"status":{"code":null}})",
                                           R"({"status":{"code":1e20}})"));

// An element that is present with the value null comes back as a JSON null, and only a missing one
// gives nullopt. The id sits inside user, so looking it up by its bare name finds nothing.
TEST(ResponseTest, ElementsAreTopLevelValues) {
    const Response response =
        Response::fromJson(QStringLiteral(R"({"status":{"code":0},"count":3,"user":{"id":1},"empty":null})"));
    EXPECT_EQ(response.getElement(QStringLiteral("count")), QJsonValue(3));
    EXPECT_TRUE(response.getElement(QStringLiteral("user"))->isObject());
    EXPECT_EQ(response.getElement(QStringLiteral("empty")), QJsonValue(QJsonValue::Null));
    EXPECT_FALSE(response.getElement(QStringLiteral("id")).has_value());
}

struct TimestampCase {
    const char *answer;
    const char *timestamp;
};

void PrintTo(const TimestampCase &value, std::ostream *out) {
    *out << value.answer;
}

class RequestTimestampTest : public ::testing::TestWithParam<TimestampCase> {};

TEST_P(RequestTimestampTest, IsTheTextFormOfTheValue) {
    const Response response = Response::fromJson(QString::fromUtf8(GetParam().answer));
    EXPECT_EQ(response.getRequestTimestamp(), QString::fromUtf8(GetParam().timestamp));
}

// Numbers and texts give the same result, so a caller needn't know which one was sent.
// 4102444800123 exceeds 32 bits and must come out in full digits, not in exponent form. A missing
// time and an explicit null both read "null", and 0 stays "0".
INSTANTIATE_TEST_SUITE_P(
    Answers, RequestTimestampTest,
    ::testing::Values(TimestampCase{R"({"status":{"code":0},"requestTimestamp":1700000000})", "1700000000"},
                      TimestampCase{R"({"status":{"code":0},"requestTimestamp":4102444800123})",
                                    "4102444800123"},
                      TimestampCase{R"({"status":{"code":0},"requestTimestamp":"1700000000"})", "1700000000"},
                      TimestampCase{R"({"status":{"code":0}})", "null"},
                      TimestampCase{R"({"status":{"code":0},"requestTimestamp":null})", "null"},
                      TimestampCase{R"({"status":{"code":1012},"requestTimestamp":0})", "0"}));

} // namespace
