// The lines between the program and its window processes, and the window side that reads them.
#include "Platform/WindowCommand.h"
#include "Platform/WindowCommandReader.h"

#include <QTest>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {
using Kind = WindowCommand::Kind;

TEST(WindowCommand, everyCommandComesBackFromItsLine) {
    const WindowCommand commands[] = {{Kind::setTitle, QStringLiteral("tavuna - Bildansicht")},
                                      {Kind::setTitle, QStringLiteral("")},
                                      {Kind::setTitle, QStringLiteral("title show close")},
                                      {Kind::show, {}},
                                      {Kind::close, {}}};
    for (const WindowCommand &command : commands) {
        const QByteArray line = command.toLine();
        ASSERT_TRUE(line.endsWith('\n'));
        EXPECT_EQ(line.count('\n'), 1) << line.toStdString();
        // fromLine takes the line without its terminator, so the newline that toLine appended is
        // cut off first.
        const auto parsed = WindowCommand::fromLine(line.chopped(1));
        ASSERT_TRUE(parsed) << line.toStdString();
        EXPECT_EQ(parsed->kind, command.kind);
        EXPECT_EQ(parsed->title, command.title);
    }
}

TEST(WindowCommand, aTitleStaysOnOneLine) {
    const QByteArray line = WindowCommand{Kind::setTitle, QStringLiteral("two\nlines\r\nhere")}.toLine();
    // Each line break character becomes one space of its own, so "\r\n" leaves two spaces before
    // "here". A raw newline would end the command early and turn the rest of the title into a
    // second line.
    EXPECT_EQ(line, QByteArray("title two lines  here\n"));
}

TEST(WindowCommand, otherLinesAreNoCommands) {
    // Matching is exact: another case, a trailing space or an extra word makes the line unknown. A
    // bare "title" is refused too, while the line written for an empty title is accepted.
    for (const char *line : {"", "Show", "show ", "close now", "title", "quit"})
        EXPECT_FALSE(WindowCommand::fromLine(line)) << line;
}

// The reader on one end of a pipe, the test writing to the other as the launcher would.
class WindowCommandReaderTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(::pipe(ends), 0); }
    // The reader is local to the test body, so it is already destroyed when its descriptor is
    // closed here.
    void TearDown() override {
        ::close(ends[0]);
        if (ends[1] >= 0)
            ::close(ends[1]);
    }
    void write(const QByteArray &bytes) {
        // A short write counts as a failure, since the reader would then wait for bytes that never
        // come.
        ASSERT_EQ(::write(ends[1], bytes.constData(), bytes.size()), bytes.size());
    }

    int ends[2] = {-1, -1};
};

TEST_F(WindowCommandReaderTest, commandsArriveInOrderAcrossPiecesAndStrangeLinesAreSkipped) {
    WindowCommandReader reader(ends[0]);
    QStringList heard;
    QObject::connect(&reader, &WindowCommandReader::titleRequested,
                     [&](const QString &title) { heard.append("title:" + title); });
    QObject::connect(&reader, &WindowCommandReader::showRequested, [&] { heard.append("show"); });
    QObject::connect(&reader, &WindowCommandReader::closeRequested, [&] { heard.append("close"); });

    // The title is cut in the middle of a word and "show" after "sh", so the reader has to keep an
    // unfinished line until its newline arrives.
    write("title Bild");
    QTest::qWait(50);
    EXPECT_TRUE(heard.isEmpty()) << "half a line is no command yet";
    write("ansicht ä\nsh");
    write("ow\nexplode\n");
    write(WindowCommand{Kind::close, {}}.toLine());
    // Four lines were completed but three entries are expected, because "explode" emits no signal
    // and does not stop the lines after it.
    ASSERT_TRUE(QTest::qWaitFor([&] { return heard.size() == 3; }, 5000));
    EXPECT_EQ(heard, QStringList({"title:Bildansicht ä", "show", "close"}));
}

} // namespace
