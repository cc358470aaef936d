/*
 * Checks two ways of building a spoken line: join strings texts together with commas, and
 * attachments names pictures and files from two lists of maps, the pictures first.
 */
#include "SpokenText.h"

#include <QVariantMap>
#include <gtest/gtest.h>

namespace {

TEST(SpokenText, joinsTheTextsThatSaySomethingInTheirOrder) {
    // Blank entries are dropped before the commas are set and the rest are trimmed, so " 10:42 "
    // becomes "10:42".
    EXPECT_EQ(SpokenText::join({"Ana", "", "  ", "See you", " 10:42 "}),
              QStringLiteral("Ana, See you, 10:42"));
    EXPECT_EQ(SpokenText::join({"", " "}), QString());
}

TEST(SpokenText, namesTheAttachmentsByTheirFiles) {
    const auto picture = [](const char *name) {
        return QVariant(QVariantMap{{"filename", QString::fromUtf8(name)}});
    };
    // The two kinds of map differ in their key: "filename" for a picture, "name" for a file.
    const auto file = [](const char *name) {
        return QVariant(QVariantMap{{"name", QString::fromUtf8(name)}});
    };
    struct Case {
        const char *name;
        QVariantList pictures;
        QVariantList files;
        QString spoken;
    };
    // The clip before a file's name is not spoken, a picture with an empty name is still
    // mentioned, and "; " parts the two groups.
    const std::vector<Case> cases{
        {"nothing", {}, {}, QString()},
        {"two pictures", {picture("a.png"), picture("b.jpg")}, {}, QStringLiteral("pictures: a.png, b.jpg")},
        {"a picture without a name", {picture("")}, {}, QStringLiteral("a picture")},
        {"a file shown with its clip", {}, {file("📎 report.pdf")}, QStringLiteral("files: report.pdf")},
        {"both",
         {picture("a.png")},
         {file("📎 notes.txt")},
         QStringLiteral("pictures: a.png; files: notes.txt")},
    };
    for (const Case &row : cases) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(SpokenText::attachments(row.pictures, row.files), row.spoken);
    }
}

} // namespace
