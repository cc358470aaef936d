/*
 * Answers requests for pictures, message images, "/redirect" links and the release page. Pictures
 * and images are found by a 32-digit hash alone, while "/redirect" first needs a session id and
 * then asks canSee whether that user may see the message. Pages are built by html and files by
 * fileAnswer; both set the same security headers, and fileAnswer hands on a path instead of the
 * bytes.
 */
#include "files/FileRoutes.h"

#include "core/Crypto.h"
#include "core/ServiceContext.h"
#include "core/ServiceLog.h"
#include "files/HtmlPage.h"
#include "http/ApiCall.h"
#include "http/FormData.h"
#include "http/Router.h"
#include "storage/EventStore.h"
#include "storage/MessageStore.h"
#include "storage/NotificationStore.h"
#include "storage/UserStore.h"

namespace {

void securityHeaders(HttpResponse &response) {
    response.setHeader("X-Content-Type-Options", "nosniff");
    // The links carry the session id: never pass them on as a referrer.
    response.setHeader("Referrer-Policy", "no-referrer");
    // Pages may use inline styles but load nothing else and run no scripts.
    response.setHeader("Content-Security-Policy", "default-src 'none'; style-src 'unsafe-inline'");
}

HttpResponse html(int status, const std::string &page) {
    HttpResponse response;
    securityHeaders(response);
    response.status = status;
    response.setHeader("Cache-Control", "no-store");
    response.setContent(page, "text/html; charset=utf-8");
    return response;
}

HttpResponse notFound() {
    return html(404, HtmlPage::message("Not found", "There is nothing at this address."));
}

// The file is sent from disk piece by piece while the answer is written, never read whole.
HttpResponse fileAnswer(const std::filesystem::path &path, const std::string &contentType) {
    // With an error code, a missing or unreadable path gives false instead of an exception and
    // ends as a 404.
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) {
        return notFound();
    }
    HttpResponse response;
    securityHeaders(response);
    // One year in seconds (365 * 86400), for addresses that name a file by its hash.
    response.setHeader("Cache-Control", "private, max-age=31536000, immutable");
    response.setHeader("Content-Type", contentType);
    response.file = path;
    return response;
}

// The image file of a live message, by its public hash; nothing for files of deleted messages.
std::optional<FileRecord> liveImage(ServiceContext &context, const std::string &hash) {
    Transaction tx(context.database);
    MessageStore messages(tx);
    auto file = messages.fileByHash(hash);
    // Without a file, or for a file that belongs to no message, `message` stays empty and the
    // check below answers with nothing.
    const auto message = file && file->messageId ? messages.find(*file->messageId) : std::nullopt;
    tx.commit();
    if (!file || !file->imageExt || !message || message->deleted) {
        return std::nullopt;
    }
    return file;
}

// Messages of chats are visible to members; posts of the feed to the people they were sent to.
bool canSee(Transaction &tx, int64_t userId, const MessageRecord &message) {
    if (message.senderId == userId) {
        return true;
    }
    // For a chat message, membership alone decides; the feed and event checks below are not
    // reached.
    if (message.chatId) {
        return ChatStore(tx).membership(*message.chatId, userId).has_value();
    }
    for (const int64_t id : NotificationStore(tx).usersNotifiedAbout(message.id)) {
        if (id == userId) {
            return true;
        }
    }
    // Participants of an event may see the post attached to it even when they were not among its
    // recipients, as with the demo's offsite invitation.
    auto q = tx.query("SELECT 1 FROM events e JOIN event_users u ON u.event_id = e.id"
                      " WHERE e.message_id = ? AND u.user_id = ? LIMIT 1");
    q.bind(message.id).bind(userId);
    return q.next();
}

// Gives the name twice: a plain ASCII one for old clients and the full one in UTF-8 form.
// Replacement works per byte, so in the ASCII name a quoted "ü" becomes four underscores, two for
// the quotes and two for the letter.
std::string contentDisposition(const std::string &filename) {
    std::string ascii;
    for (const char c : filename) {
        const auto byte = static_cast<unsigned char>(c);
        // Quotes, backslashes and control characters, line breaks included, would end or alter the
        // quoted header value.
        ascii += (byte >= 0x20 && byte < 0x7f && c != '"' && c != '\\') ? c : '_';
    }
    std::string encoded = FormData::encode(filename);
    // Form encoding writes a space as "+", which this header would take literally. The search
    // resumes at the replaced spot, and "%20" has no plus, so the loop ends.
    for (size_t i = 0; (i = encoded.find('+', i)) != std::string::npos;) {
        encoded.replace(i, 1, "%20");
    }
    return "attachment; filename=\"" + ascii + "\"; filename*=UTF-8''" + encoded;
}

std::string messagePage(Transaction &tx, const MessageRecord &message) {
    const auto sender = UserStore(tx).find(message.senderId);
    const std::string senderName = sender ? sender->displayName : "Unknown";
    std::string body =
        "<h1>" + HtmlPage::escape(message.subject.empty() ? "Message" : message.subject) + "</h1>";
    body += "<p class=\"meta\">" + HtmlPage::escape(senderName) + " · " + HtmlPage::formatTime(message.sent) +
            "</p>";
    // Returns before text and files are added, so a deleted message shows only its subject, sender
    // and time.
    if (message.deleted) {
        body += "<p>This message was deleted.</p>";
        return HtmlPage::page("Message", body);
    }
    body += "<div class=\"text\">" + HtmlPage::escape(message.text) + "</div>";
    const auto files = MessageStore(tx).attachments(message.id);
    if (!files.empty()) {
        body += "<h2>Files</h2><ul>";
        for (const auto &file : files) {
            body += "<li>" + HtmlPage::escape(file.filename) + "</li>";
        }
        body += "</ul>";
    }
    return HtmlPage::page(message.subject.empty() ? "Message" : message.subject, body);
}

HttpResponse redirect(ServiceContext &context, const HttpRequest &request) {
    // A query that cannot be parsed counts as empty, so it has no session id and ends in the 403
    // below.
    const auto params = FormData::parse(request.query()).value_or(Params{});
    const auto value = [&params](const char *key) {
        const auto found = params.find(key);
        return found == params.end() ? std::string() : found->second;
    };
    const std::string target = value("target");
    const std::string id = value("id");
    const std::string sid = value("sid");
    const int64_t now = ServiceContext::currentTime();

    Transaction tx(context.database);
    // The store is asked for the SHA-256 of the session id, not for the id itself.
    const auto userId = sid.empty() ? std::nullopt : SessionStore(tx).userOf(Crypto::sha256Hex(sid), now);
    if (!userId) {
        return html(403, HtmlPage::message("Please sign in again", "This link belongs to a session that has "
                                                                   "ended. Open it again from the app."));
    }
    MessageStore messages(tx);
    if (target == "file") {
        const auto file = messages.fileByHash(id);
        const auto message = file && file->messageId ? messages.find(*file->messageId) : std::nullopt;
        // Missing, deleted and not visible all give the same 404, so the answer does not reveal
        // that a file exists.
        if (!file || !message || message->deleted || !canSee(tx, *userId, *message)) {
            tx.commit();
            return notFound();
        }
        tx.commit();
        HttpResponse response = fileAnswer(context.files.attachmentFile(*file), file->contentType);
        // fileAnswer may have returned the 404 page; the download headers belong only to an answer
        // that has a file.
        if (response.file) {
            response.setHeader("Content-Disposition", contentDisposition(file->filename));
            response.setHeader("Cache-Control", "no-store");
        }
        return response;
    }
    if (target == "message") {
        // An id that is not a number leaves `message` empty and gives a 404.
        const auto messageId = parseInteger(id);
        const auto message = messageId ? messages.find(*messageId) : std::nullopt;
        // Unlike for files, a deleted message passes here, because messagePage has a notice for
        // it.
        if (!message || !canSee(tx, *userId, *message)) {
            tx.commit();
            return notFound();
        }
        const std::string page = messagePage(tx, *message);
        tx.commit();
        return html(200, page);
    }
    tx.commit();
    // Reached only with a valid session: an unknown target without one gets the 403 first.
    return html(400, HtmlPage::message("Unknown link", "This link does not lead anywhere."));
}

} // namespace

// The handlers keep a reference to `context`, so it has to outlive the router.
void FileRoutes::registerRoutes(Router &router, ServiceContext &context) {
    // The pattern admits only 32 lower-case hex digits, so no slash or dot gets into the file
    // lookup.
    router.get(R"(/pictures/([0-9a-f]{32})\.png)", [&context](const HttpRequest &request) {
        const auto path = context.files.pictureFile(request.matches[1]);
        return path ? fileAnswer(*path, "image/png") : notFound();
    });
    // Images of messages by path (other files need a session: the "/redirect" link), while the
    // message lives.
    router.get(R"(/files/([0-9a-f]{32})-thumb\.jpg)", [&context](const HttpRequest &request) {
        const auto file = liveImage(context, request.matches[1]);
        return file ? fileAnswer(context.files.thumbnailFile(file->hash), "image/jpeg") : notFound();
    });
    router.get(R"(/files/([0-9a-f]{32})\.([a-z]{2,4}))", [&context](const HttpRequest &request) {
        const auto file = liveImage(context, request.matches[1]);
        // The extension in the address must be the stored one: a file saved as "png" is not found
        // under ".jpg".
        if (!file || file->imageExt != request.matches[2]) {
            return notFound();
        }
        return fileAnswer(context.files.attachmentFile(*file), file->contentType);
    });
    router.get("/redirect", [&context](const HttpRequest &request) {
        // An exception is logged with its text, while the visitor gets a general page without
        // details.
        try {
            return redirect(context, request);
        } catch (const std::exception &error) {
            logServiceFailure(std::string("internal error in /redirect: ") + error.what());
            return html(500, HtmlPage::message("Something went wrong", "Please try again later."));
        }
    });
    router.get(R"(/releases/([^/]+))", [&context](const HttpRequest &) {
        // The version in the address is ignored: whatever is asked for, the page shows the
        // configured latest version.
        const std::string version = context.options.latestVersion;
        return html(200,
                    HtmlPage::page("Tavuna " + version,
                                   "<h1>Tavuna " + HtmlPage::escape(version) + "</h1><p id=\"download\">" +
                                       "This local service offers no downloads; it only announces the "
                                       "version.</p>"));
    });
}
