/*
 * Checks the encoding of single texts and how parameters are joined into a query string or a form
 * body. The two joins differ on purpose-relevant points: a query encodes its keys and keeps a
 * missing value as a bare key, while a body writes keys as they are and drops missing values.
 */
#include "Net/FormEncoding.h"

#include <gtest/gtest.h>

namespace {

struct EncodingCase {
    const char *input;
    const char *encoded;
};

void PrintTo(const EncodingCase &value, std::ostream *out) {
    *out << '"' << value.input << '"';
}

class FormEncodeTest : public ::testing::TestWithParam<EncodingCase> {};

TEST_P(FormEncodeTest, EncodesLikeTheService) {
    // Input is read as UTF-8 and the result compared as bytes, the form in which it is sent.
    EXPECT_EQ(formEncode(QString::fromUtf8(GetParam().input)), QByteArray(GetParam().encoded));
}

// A space becomes a plus and a real plus becomes %2B, so the two stay distinct. Letters, digits
// and - . _ ~ pass unchanged, while * ' ! are escaped. Other characters are escaped byte by byte
// in UTF-8: ü is C3 BC and gives %C3%BC.
INSTANTIATE_TEST_SUITE_P(
    Characters, FormEncodeTest,
    ::testing::Values(EncodingCase{"AZaz09", "AZaz09"}, EncodingCase{"-._~", "-._~"},
                      EncodingCase{"a b", "a+b"}, EncodingCase{"Tom & Jerry", "Tom+%26+Jerry"},
                      EncodingCase{"1+1=2", "1%2B1%3D2"}, EncodingCase{"userIDs[0]", "userIDs%5B0%5D"},
                      EncodingCase{"/path?*'!", "%2Fpath%3F%2A%27%21"}, EncodingCase{"\n%", "%0A%25"},
                      EncodingCase{"Grüße", "Gr%C3%BC%C3%9Fe"},
                      EncodingCase{"\xF0\x9F\x98\x80", "%F0%9F%98%80"}, EncodingCase{"", ""}));

// std::nullopt stands for a missing value and an empty QString for a present but empty one. The
// expected strings rely on the pairs coming out in the order they are set here.
RequestParams paramsOf(std::initializer_list<std::pair<const char *, std::optional<QString>>> entries) {
    RequestParams params;
    for (const auto &[key, value] : entries)
        params.set(QString::fromUtf8(key), value);
    return params;
}

TEST(EncodeQueryTest, JoinsPairsAndSendsMissingOrEmptyValuesAsBareKeys) {
    const RequestParams params = paramsOf({{"limit", QStringLiteral("20")},
                                           {"absent", std::nullopt},
                                           {"empty", QString()},
                                           {"userIDs[1]", QStringLiteral("a b&c")}});
    // Missing and empty look alike in a query: both leave the key without an equals sign.
    EXPECT_EQ(encodeQuery(params), QByteArray("limit=20&absent&empty&userIDs%5B1%5D=a+b%26c"));
}

TEST(EncodeBodyTest, EndsEveryPairWithAmpersandAndLeavesOutMissingValues) {
    // In a body the two differ: absent vanishes, while empty is sent as empty=&. The closing
    // ampersand also follows the last pair.
    const RequestParams params = paramsOf({{"text", QStringLiteral("hi there & you")},
                                           {"absent", std::nullopt},
                                           {"empty", QString()},
                                           {"userIDs[0]", QStringLiteral("7")}});
    // Keys go into the body as they are; only values are encoded.
    EXPECT_EQ(encodeBody(params), QByteArray("text=hi+there+%26+you&empty=&userIDs[0]=7&"));
}

TEST(EncodeBodyTest, NothingToSendGivesAnEmptyBody) {
    // With its one value missing, the body has no bytes at all, not a lone ampersand.
    EXPECT_EQ(encodeBody(paramsOf({{"absent", std::nullopt}})), QByteArray());
    EXPECT_EQ(encodeQuery(RequestParams()), QByteArray());
}

} // namespace
