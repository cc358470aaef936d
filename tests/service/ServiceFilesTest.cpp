/*
 * Posts attachments and group pictures to a running service and checks what it serves back and
 * what it keeps on disk. The fixture opens a direct chat between two users, and the tests post
 * into it and fetch the files through the URLs and hashes in the answer. Disk checks read the
 * service's own folders and compare the number of files before and after a refused request. Sizes
 * and names are chosen to lie just past a limit or to make a cut fall inside a character.
 */
#include "ServiceFixture.h"
#include "TestImages.h"

#include <QString>

#include <filesystem>

namespace {

// Throws if the id is missing or not a number, so a failed setup call ends the test here instead
// of passing on a wrong id.
int64_t idOf(const nlohmann::json &value) {
    return value["id"].get<int64_t>();
}

std::string base64(const QByteArray &bytes) {
    return bytes.toBase64().toStdString();
}

class ServiceFilesTest : public ServiceFixture {
protected:
    void SetUp() override { chatId = idOf(directChat(me, peer.userId)); }
    std::string messagesPath() const { return "/conversations/" + std::to_string(chatId) + "/messages"; }
    // Every file the service keeps for attachments, thumbnails included.
    size_t storedFiles() const {
        // Counts the entries directly in the folder, without descending into subfolders. The
        // iterator throws if the folder does not exist.
        const auto folder = service.directory() / "service-files" / "attachments";
        return static_cast<size_t>(std::distance(std::filesystem::directory_iterator(folder), {}));
    }
    int64_t chatId = 0;
};

TEST_F(ServiceFilesTest, LargeImageAndLongTextArriveWhole) {
    const QByteArray png = noisyPng(200 * 1024);
    // Guards the premise of the test: an image that compressed well would be small and would not
    // exercise a large upload.
    ASSERT_GE(png.size(), 190 * 1024);
    // 30,000 characters, two thirds of them outside ASCII: about 200 KB once form-encoded.
    std::string text;
    for (int i = 0; i < 10'000; ++i) {
        // One, two and three bytes in UTF-8, so the whole text has 30,000 characters but 60,000
        // bytes. It is over 50,000 only when counted in bytes, and it must be accepted.
        text += "aé€";
    }
    const auto posted = postMessage(
        me, chatId,
        {{"text", text}, {"attachments[0][filename]", "photo.png"}, {"attachments[0][data]", base64(png)}});
    ASSERT_TRUE(posted.is_object());
    EXPECT_EQ(posted["text"], text);
    ASSERT_EQ(posted["attachments"].size(), 1u);
    const auto image = client.fetch("/" + posted["attachments"][0]["imageURL"].get<std::string>());
    EXPECT_EQ(image.httpStatus, 200);
    // The image must come back byte for byte, not re-encoded.
    EXPECT_EQ(image.body, png.toStdString());

    // The text cap counts characters, not bytes.
    const std::string tooLong(50'001, 'x');
    const auto refused = client.post(messagesPath(), {{"text", tooLong}}, me.sid);
    EXPECT_EQ(refused.code(), 1100);
    EXPECT_EQ(refused.httpStatus, 413);
}

TEST_F(ServiceFilesTest, LargeFilesAreServedWhole) {
    QByteArray bytes(6 * 1024 * 1024, '\0');
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        // Gives neighbouring bytes different values, 0xDD at index 1 and 0xBB at index 2, so
        // shifted or missing data shows up in the comparison. The product stays below 2^36 and
        // fits a 64-bit qsizetype.
        bytes[i] = static_cast<char>((i * 7919) >> 3);
    }
    const auto posted = postMessage(
        me, chatId, {{"attachments[0][filename]", "data.bin"}, {"attachments[0][data]", base64(bytes)}});
    ASSERT_TRUE(posted.is_object());
    const auto file =
        client.fetch("/redirect?target=file&id=" + posted["attachments"][0]["fileHash"].get<std::string>() +
                     "&sid=" + me.sid);
    EXPECT_EQ(file.httpStatus, 200);
    // Compared inside EXPECT_TRUE so that a failure prints the size and not megabytes of binary
    // data.
    EXPECT_TRUE(file.body == bytes.toStdString()) << file.body.size() << " bytes arrived";
}

TEST_F(ServiceFilesTest, FilesOfDeletedMessagesAreNoLongerServed) {
    const auto posted = postMessage(
        me, chatId,
        {{"attachments[0][filename]", "photo.png"}, {"attachments[0][data]", base64(noisyPng(4 * 1024))}});
    const auto &attachment = posted["attachments"][0];
    // The paths are collected before the deletion and fetched twice. The first round proves that
    // they work, so the 404 afterwards comes from the deletion.
    const std::vector<std::string> paths = {
        "/" + attachment["imageURL"].get<std::string>(), "/" + attachment["thumbnailURL"].get<std::string>(),
        "/redirect?target=file&id=" + attachment["fileHash"].get<std::string>() + "&sid=" + me.sid};
    for (const auto &path : paths) {
        EXPECT_EQ(client.fetch(path).httpStatus, 200) << path;
    }
    ASSERT_EQ(client.hook("delete-message", {{"id", std::to_string(idOf(posted))}}).code(), 0);
    for (const auto &path : paths) {
        EXPECT_EQ(client.fetch(path).httpStatus, 404) << path;
    }
}

TEST_F(ServiceFilesTest, FailedUploadsLeaveNothingOnDisk) {
    // The caller is a member of this other chat too, so the quote below is refused for pointing
    // outside the conversation and not for lack of access.
    const auto foreign = postMessage(me, idOf(directChat(me, userNamed("Amara"))), {{"text", "elsewhere"}});
    const std::string image = base64(noisyPng(8 * 1024));
    // Taken after the setup message, as the baseline for all the cases.
    const size_t before = storedFiles();
    // In each case the first image is valid, so it may already be written when the request fails.
    // The oversized data is well-formed base64, 35,651,588 characters or 26,738,691 bytes decoded,
    // so only its size is wrong.
    const struct {
        const char *name;
        ParamList params;
    } cases[] = {
        {"a later attachment is not base64",
         {{"attachments[0][filename]", "ok.png"},
          {"attachments[0][data]", image},
          {"attachments[1][filename]", "broken.png"},
          {"attachments[1][data]", "%%%"}}},
        {"a later attachment is too large",
         {{"attachments[0][filename]", "ok.png"},
          {"attachments[0][data]", image},
          {"attachments[1][filename]", "big.bin"},
          {"attachments[1][data]", std::string(34 * 1024 * 1024 + 4, 'A')}}},
        {"the quote is refused after the files were written",
         {{"text", "x"},
          {"quoteID", std::to_string(idOf(foreign))},
          {"attachments[0][filename]", "ok.png"},
          {"attachments[0][data]", image}}},
    };
    for (const auto &c : cases) {
        const auto answer = client.post(messagesPath(), c.params, me.sid);
        EXPECT_EQ(answer.code(), 1100) << c.name << ": " << answer.body.substr(0, 200);
        EXPECT_EQ(storedFiles(), before) << c.name;
    }
    // A group picture for a group the caller is not in is not written either.
    const auto outsider =
        client.login(service.demoLogins().at(2).username, service.demoLogins().at(2).password);
    // Only the caller and the peer are members; the third demo user stays outside.
    const auto group =
        client.post("/conversations",
                    {{"type", "1"}, {"name", "Closed"}, {"userIDs[0]", std::to_string(peer.userId)}}, me.sid);
    // Counted once the group exists, so that only the refused upload can change the number.
    const size_t pictures = static_cast<size_t>(std::distance(
        std::filesystem::directory_iterator(service.directory() / "service-files" / "pictures"), {}));
    const auto refused = client.post("/conversations/" + std::to_string(idOf(group.json["conversation"])),
                                     {{"imageFilename", "p.png"}, {"imageData", image}}, outsider.sid);
    EXPECT_EQ(refused.code(), 1101);
    EXPECT_EQ(
        static_cast<size_t>(std::distance(
            std::filesystem::directory_iterator(service.directory() / "service-files" / "pictures"), {})),
        pictures);
}

// A long name is cut to its last 200 bytes, at a character: the API and the message page stay UTF-8.
TEST_F(ServiceFilesTest, LongNamesAreCutBetweenCharacters) {
    // The name has 1 + 750 + 4 = 755 bytes. Its last 200 are ".txt" and 196 bytes of pairs, which
    // is 39 pairs and one byte, so a plain cut starts at the last byte of a "€". Moving on to the
    // next character leaves 199 bytes.
    std::string name = "a";
    for (int i = 0; i < 150; ++i) {
        name += "é€"; // five bytes a pair: the cut lands inside a character unless it is moved
    }
    name += ".txt";
    const auto posted =
        postMessage(me, chatId, {{"attachments[0][filename]", name}, {"attachments[0][data]", "aGVsbG8="}});
    ASSERT_TRUE(posted.is_object());
    const std::string stored = posted["attachments"][0]["filename"].get<std::string>();
    EXPECT_LE(stored.size(), 200u);
    EXPECT_GE(stored.size(), 196u);
    // QString turns invalid UTF-8 into replacement characters, so a broken name does not survive
    // the round trip.
    EXPECT_TRUE(QString::fromStdString(stored).toStdString() == stored) << "not UTF-8: " << stored;
    // These bytes are the replacement character itself. A name already repaired that way would be
    // valid UTF-8 and pass the check above.
    EXPECT_EQ(stored.find("\xef\xbf\xbd"), std::string::npos);
    // The stored name must be an exact ending of the original, which keeps the extension. The size
    // is tested first because the unsigned subtraction would wrap around for a longer name.
    EXPECT_TRUE(name.size() >= stored.size() &&
                name.compare(name.size() - stored.size(), stored.size(), stored) == 0);
    const auto page =
        client.fetch("/redirect?target=message&id=" + std::to_string(idOf(posted)) + "&sid=" + me.sid);
    EXPECT_EQ(page.httpStatus, 200);
    EXPECT_TRUE(QString::fromUtf8(page.body.data(), static_cast<qsizetype>(page.body.size()))
                    .toUtf8()
                    .toStdString() == page.body)
        << "the message page is not UTF-8";
}

} // namespace
