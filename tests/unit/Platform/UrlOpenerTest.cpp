/*
 * Checks which link texts UrlOpener hands to the desktop, with a recorder in place of the real
 * opener. For an accepted link openLink returns true and passes on one URL; for a refused one it
 * returns false and passes on nothing.
 */
#include "Platform/UrlOpener.h"

#include "FakeNotificationPlatform.h"
#include "Platform/PlatformOverride.h"

#include <gtest/gtest.h>

TEST(UrlOpenerTest, OnlyWebAndMailLinksAreOpened) {
    struct Case {
        QString link;
        std::optional<QString> opened;
    };
    const std::vector<Case> cases{
        {"https://example.org/a?b=c", "https://example.org/a?b=c"},
        {"http://example.org", "http://example.org"},
        {"HTTPS://Example.org/x", "https://example.org/x"},
        {"  https://example.org  ", "https://example.org"},
        {"mailto:anna@example.org", "mailto:anna@example.org"},
        {"www.example.org/news", "https://www.example.org/news"},
        {"WWW.example.org", "https://WWW.example.org"},
        {"javascript:alert(1)", {}},
        {"file:///etc/passwd", {}},
        {"ftp://example.org/file", {}},
        {"tavuna://open", {}},
        {"example.org", {}},
        {"https://", {}},
        {"http:relative", {}},
        {"mailto:", {}},
        {"", {}},
    };
    PlatformOverride<UrlOpener> override(std::make_unique<RecordingUrlOpener>());
    auto &opener = static_cast<RecordingUrlOpener &>(*override);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.link.toStdString());
        opener.opened.clear();
        const bool result = UrlOpener::current().openLink(c.link);
        EXPECT_EQ(result, c.opened.has_value());
        if (c.opened) {
            ASSERT_EQ(opener.opened.size(), 1);
            EXPECT_EQ(opener.opened.front(), QUrl(*c.opened));
        } else {
            EXPECT_TRUE(opener.opened.isEmpty());
        }
    }
}
