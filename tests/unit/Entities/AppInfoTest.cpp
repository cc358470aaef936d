/*
 * Checks how the offered version is read from JSON: complete, with gaps, and with values of a
 * wrong type, which must throw an error naming the key.
 */
#include "EntityFixtures.h"

#include "Entities/AppInfo.h"
#include "Json/JsonParseError.h"

namespace {

TEST(AppInfoRecord, ReadsTheOfferedVersion) {
    const AppInfo info(
        loadEntityFixture(QStringLiteral("latest_version.json")).value(QStringLiteral("app")).toObject());
    EXPECT_EQ(info.version(), QStringLiteral("0.9.8"));
    EXPECT_EQ(info.infoUrl(), QStringLiteral("https://tavuna.example.org/releases/0.9.8"));
    EXPECT_EQ(info.downloadUrl(),
              QStringLiteral("https://tavuna.example.org/download/tavuna-0.9.8-setup.exe"));
}

TEST(AppInfoRecord, MissingFieldsStayEmpty) {
    // One field is absent and the other is null; both must read as no value.
    const AppInfo info(parseJsonObject(R"({"version": "0.9.8", "downloadUrl": null})"));
    EXPECT_EQ(info.version(), QStringLiteral("0.9.8"));
    EXPECT_EQ(info.infoUrl(), std::nullopt);
    EXPECT_EQ(info.downloadUrl(), std::nullopt);
}

TEST(AppInfoRecord, WrongTypesFailTheAnswer) {
    const QJsonArray variants = loadEntityFixture(QStringLiteral("latest_version_malformed.json"))
                                    .value(QStringLiteral("apps"))
                                    .toArray();
    // The keys stand in the order of the fixture's variants, so a variant added there needs its
    // key here and a new count below.
    const char *failingKeys[] = {"fileSize", "fileSize", "sha384", "version", "downloadUrl"};
    ASSERT_EQ(variants.size(), 5);
    for (int index = 0; index < variants.size(); ++index) {
        try {
            AppInfo info(variants.at(index).toObject());
            // Reached only when the constructor did not throw, so an accepted bad record fails the
            // test.
            ADD_FAILURE() << "variant " << index << " was accepted";
        } catch (const JsonParseError &error) {
            EXPECT_EQ(error.key(), QString::fromUtf8(failingKeys[index])) << index;
        }
    }
}

} // namespace
