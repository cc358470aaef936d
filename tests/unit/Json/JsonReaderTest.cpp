/*
 * Checks how strictly the JSON reader converts single values, and what its errors say. Most tests
 * wrap one JSON value under the key k and call one getter on it, with tables covering the kinds of
 * value. Three outcomes are kept apart throughout: a value, nothing for missing or null, and a
 * JsonParseError for a value of the wrong kind. The last tests cover nested records and list
 * elements, where the error has to name the full path.
 */
#include "Json/JsonReader.h"

#include <QJsonDocument>
#include <gtest/gtest.h>

namespace {

// Reads one value as the service would send it: {"k": <json>}.
JsonReader readerFor(const char *json) {
    // The argument is pasted in as raw JSON, so a text value must bring its own quotes: "\"7\"" is
    // the text 7, while "7" is the number. Malformed input would give an empty object and look
    // like a missing key.
    return JsonReader(QJsonDocument::fromJson(QByteArray(R"({"k": )") + json + "}").object());
}

const QString key = QStringLiteral("k");

struct IntegerCase {
    const char *json;
    std::optional<qint64> expected; // none: the getter must throw
};

class JsonReaderRequiredInteger : public ::testing::TestWithParam<IntegerCase> {};

// Whether a number is whole depends on its value, not on how it is written: 1.0 reads as 1 and 1e2
// as 100, while 1.5 throws.
TEST_P(JsonReaderRequiredInteger, AcceptsWholeNumbersOnly) {
    const IntegerCase &c = GetParam();
    const JsonReader reader = readerFor(c.json);
    if (c.expected) {
        EXPECT_EQ(reader.requiredInteger(key), *c.expected) << c.json;
    } else {
        EXPECT_THROW(reader.requiredInteger(key), JsonParseError) << c.json;
    }
}

// 9007199254740993 is 2^53 + 1, which a double cannot hold; it would come back as ...992, so the
// integer must be read without passing through a double. 1e300 is whole but far beyond qint64, and
// so it has to be refused.
INSTANTIATE_TEST_SUITE_P(
    Values, JsonReaderRequiredInteger,
    ::testing::Values(IntegerCase{"7", 7}, IntegerCase{"-3", -3}, IntegerCase{"0", 0},
                      IntegerCase{"1765800000", 1765800000},
                      IntegerCase{"9007199254740993", 9007199254740993}, IntegerCase{"1.0", 1},
                      IntegerCase{"1e2", 100}, IntegerCase{"1.5", std::nullopt},
                      IntegerCase{"-0.5", std::nullopt}, IntegerCase{"1e300", std::nullopt},
                      IntegerCase{"\"7\"", std::nullopt}, IntegerCase{"true", std::nullopt},
                      IntegerCase{"null", std::nullopt}, IntegerCase{"[7]", std::nullopt},
                      IntegerCase{"{\"id\": 7}", std::nullopt}));

TEST(JsonReader, MissingRequiredIntegerIsAnErrorNamingTheKey) {
    const JsonReader reader(QJsonObject{});
    try {
        reader.requiredInteger(QStringLiteral("id"));
        // Reached only if the getter returned normally; without it a missing exception would let
        // the test pass unnoticed.
        FAIL() << "no error thrown";
    } catch (const JsonParseError &error) {
        EXPECT_EQ(error.key(), QStringLiteral("id"));
        // The key must stand in quotes within the message, so that id is not matched by accident
        // inside another word.
        EXPECT_NE(std::string(error.what()).find("\"id\""), std::string::npos);
    }
}

TEST(JsonReader, ErrorNamesTheTypeFoundButNeverTheValue) {
    const JsonReader reader = readerFor(R"("my secret words")");
    try {
        reader.requiredInteger(key);
        FAIL() << "no error thrown";
    } catch (const std::exception &error) {
        const std::string message = error.what();
        // The message describes the kind of value found, so it stays useful without quoting
        // content that may be private and could end up in a log.
        EXPECT_NE(message.find("a text"), std::string::npos) << message;
        EXPECT_EQ(message.find("secret"), std::string::npos) << message;
    }
}

TEST(JsonReader, OptionalGettersTreatMissingAndNullAlike) {
    // The two readers stand for an explicit null and for an absent key. has must be false for
    // both, so it cannot be used to tell them apart.
    for (const JsonReader &reader : {readerFor("null"), JsonReader(QJsonObject{})}) {
        EXPECT_FALSE(reader.has(key));
        EXPECT_EQ(reader.optionalInteger(key), std::nullopt);
        EXPECT_EQ(reader.optionalText(key), std::nullopt);
        EXPECT_EQ(reader.optionalBool(key), std::nullopt);
        EXPECT_EQ(reader.optionalObject(key), std::nullopt);
        EXPECT_EQ(reader.optionalArray(key), std::nullopt);
        EXPECT_EQ(reader.textOr(key, QStringLiteral("fallback")), QStringLiteral("fallback"));
    }
}

// Each getter against each kind of value: a getter accepts its own kind only.
struct KindCase {
    const char *json;
    // The label is compared with the one kind each getter accepts. A label that no getter claims,
    // such as fraction, means that all of them must throw.
    const char *kind;
};

class JsonReaderOptionalGetters : public ::testing::TestWithParam<KindCase> {};

// Only JsonParseError counts as a refusal. Any other exception passes through and fails the test
// instead of being taken for a correct rejection.
template <typename Getter> bool accepts(Getter getter) {
    try {
        getter();
        return true;
    } catch (const JsonParseError &) {
        return false;
    }
}

TEST_P(JsonReaderOptionalGetters, AcceptOnlyTheirOwnKind) {
    const KindCase &c = GetParam();
    const JsonReader reader = readerFor(c.json);
    const std::string kind = c.kind;
    // Each line checks both directions at once: the getter accepts its own kind and refuses every
    // other one in the table.
    EXPECT_EQ(accepts([&] { return reader.optionalInteger(key); }), kind == "integer") << c.json;
    EXPECT_EQ(accepts([&] { return reader.optionalText(key); }), kind == "text") << c.json;
    EXPECT_EQ(accepts([&] { return reader.optionalBool(key); }), kind == "bool") << c.json;
    EXPECT_EQ(accepts([&] { return reader.optionalObject(key); }), kind == "object") << c.json;
    EXPECT_EQ(accepts([&] { return reader.optionalArray(key); }), kind == "list") << c.json;
}

// The empty text is still a text and must be accepted, unlike null, which counts as missing. The
// fraction 1.5 is a number but not an integer, so it fails everywhere.
INSTANTIATE_TEST_SUITE_P(Values, JsonReaderOptionalGetters,
                         ::testing::Values(KindCase{"7", "integer"}, KindCase{"1.5", "fraction"},
                                           KindCase{"\"t\"", "text"}, KindCase{"\"\"", "text"},
                                           KindCase{"true", "bool"}, KindCase{"[1]", "list"},
                                           KindCase{"{\"a\": 1}", "object"}));

TEST(JsonReader, OptionalGettersReturnTheValue) {
    EXPECT_EQ(readerFor("7").optionalInteger(key), 7);
    EXPECT_EQ(readerFor("\"t\"").optionalText(key), QStringLiteral("t"));
    // false has to come back as a set value. Comparing with false would fail for an empty
    // optional, so a stored false is not confused with a missing one.
    EXPECT_EQ(readerFor("false").optionalBool(key), false);
    EXPECT_EQ(readerFor("[1, 2]").optionalArray(key)->size(), 2);
    EXPECT_EQ(readerFor("{\"a\": 1}").optionalObject(key)->value(QStringLiteral("a")).toInt(), 1);
}

// A separate flag is needed because an empty expected value is itself a valid result here. When
// throws is set, expected is not looked at.
struct PositiveCase {
    const char *json;
    std::optional<qint64> expected;
    bool throws;
};

class JsonReaderPositiveInteger : public ::testing::TestWithParam<PositiveCase> {};

TEST_P(JsonReaderPositiveInteger, LeavesZeroAndNegativeUnset) {
    const PositiveCase &c = GetParam();
    const JsonReader reader = readerFor(c.json);
    if (c.throws) {
        EXPECT_THROW(reader.optionalPositiveInteger(key), JsonParseError) << c.json;
    } else {
        EXPECT_EQ(reader.optionalPositiveInteger(key), c.expected) << c.json;
    }
}

// The sign is decided before wholeness: -1.5 is simply unset like -1, whereas 17.5 is positive and
// throws for not being whole. A value of the wrong kind, such as false or the text 17, throws as
// well.
INSTANTIATE_TEST_SUITE_P(
    Values, JsonReaderPositiveInteger,
    ::testing::Values(PositiveCase{"17", 17, false}, PositiveCase{"0", std::nullopt, false},
                      PositiveCase{"-1", std::nullopt, false}, PositiveCase{"-1.5", std::nullopt, false},
                      PositiveCase{"null", std::nullopt, false}, PositiveCase{"17.5", std::nullopt, true},
                      PositiveCase{"\"17\"", std::nullopt, true}, PositiveCase{"false", std::nullopt, true}));

struct TextFormCase {
    const char *json;
    std::optional<qint64> expected;
};

class JsonReaderTextForm : public ::testing::TestWithParam<TextFormCase> {};

TEST_P(JsonReaderTextForm, ReadsNumbersAndNumericTextsAndNeverThrows) {
    const TextFormCase &c = GetParam();
    const JsonReader reader = readerFor(c.json);
    // There is no branch for errors, as this getter answers anything unusable with an empty
    // optional; an exception would fail the test.
    EXPECT_EQ(reader.integerFromText(key), c.expected) << c.json;
}

// A text must be a number from start to end: "12abc" is not cut down to 12, nor "1.5" to 1. The
// negative -4 is accepted in both forms, unlike in the positive getter above.
INSTANTIATE_TEST_SUITE_P(
    Values, JsonReaderTextForm,
    ::testing::Values(TextFormCase{"1", 1}, TextFormCase{"\"1\"", 1}, TextFormCase{"\"88\"", 88},
                      TextFormCase{"-4", -4}, TextFormCase{"\"-4\"", -4}, TextFormCase{"\"x\"", std::nullopt},
                      TextFormCase{"\"\"", std::nullopt}, TextFormCase{"\"1.5\"", std::nullopt},
                      TextFormCase{"1.5", std::nullopt}, TextFormCase{"\"12abc\"", std::nullopt},
                      TextFormCase{"true", std::nullopt}, TextFormCase{"null", std::nullopt},
                      TextFormCase{"[1]", std::nullopt}, TextFormCase{"{\"id\": 1}", std::nullopt}));

TEST(JsonReader, IntegerOrTextMatchesExactlyTheNumberAndItsText) {
    EXPECT_TRUE(readerFor("1").isIntegerOrTextOf(key, 1));
    EXPECT_TRUE(readerFor("\"1\"").isIntegerOrTextOf(key, 1));
    EXPECT_TRUE(readerFor("\"0\"").isIntegerOrTextOf(key, 0));
    EXPECT_FALSE(readerFor("2").isIntegerOrTextOf(key, 1));
    EXPECT_FALSE(readerFor("\"2\"").isIntegerOrTextOf(key, 1));
    // The space makes the text differ from "1", so no trimming may take place before the
    // comparison.
    EXPECT_FALSE(readerFor("\" 1\"").isIntegerOrTextOf(key, 1));
    EXPECT_FALSE(readerFor("1.5").isIntegerOrTextOf(key, 1));
    EXPECT_FALSE(readerFor("true").isIntegerOrTextOf(key, 1));
    // Null and a missing key must not pass for 0. A reader that falls back to 0 for absent values
    // would wrongly match here and on the next line.
    EXPECT_FALSE(readerFor("null").isIntegerOrTextOf(key, 0));
    EXPECT_FALSE(JsonReader(QJsonObject{}).isIntegerOrTextOf(key, 0));
}

// A minimal record that reports an unreadable id by throwing from its constructor, which gives
// optionalRecord an inner error to pass on.
struct Quote {
    explicit Quote(const QJsonObject &json)
        : id(JsonReader(json).requiredInteger(QStringLiteral("id"))) {}
    qint64 id;
};

TEST(JsonReader, NestedRecordErrorsCarryTheKeyPath) {
    const JsonReader reader = readerFor(R"({"id": "5"})");
    try {
        reader.optionalRecord<Quote>(key);
        FAIL() << "no error thrown";
    } catch (const JsonParseError &error) {
        // The inner error names only id; the outer key is put in front with a dot, so the message
        // leads to the nested place.
        EXPECT_EQ(error.key(), QStringLiteral("k.id"));
    }
    EXPECT_EQ(readerFor(R"({"id": 5})").optionalRecord<Quote>(key)->id, 5);
    // Null gives no record at all, while a plain number under the key is an error, just as with
    // the simple getters.
    EXPECT_EQ(readerFor("null").optionalRecord<Quote>(key), nullptr);
    EXPECT_THROW(readerFor("5").optionalRecord<Quote>(key), JsonParseError);
}

TEST(JsonReader, ListElementsMustBeObjects) {
    // The first element is an object and the second a number, so one list covers both the accepted
    // and the refused case.
    const QJsonArray list = QJsonDocument::fromJson(R"([{"a": 1}, 2])").array();
    EXPECT_EQ(JsonReader::objectAt(list, 0, QStringLiteral("members")).value(QStringLiteral("a")).toInt(), 1);
    try {
        JsonReader::objectAt(list, 1, QStringLiteral("members"));
        FAIL() << "no error thrown";
    } catch (const JsonParseError &error) {
        // The index counts from zero, so the second element is reported as members[1].
        EXPECT_EQ(error.key(), QStringLiteral("members[1]"));
    }
}

} // namespace
