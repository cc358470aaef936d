#include "files/FileRoutes.h"

#include "core/Crypto.h"
#include "core/ServiceContext.h"
#include "files/HtmlPage.h"
#include "http/ApiCall.h"
#include "http/FormData.h"
#include "storage/EventStore.h"
#include "storage/MessageStore.h"
#include "storage/NotificationStore.h"
#include "storage/UserStore.h"

#include <httplib.h>

#include <fstream>
#include <iostream>
#include <sstream>

namespace {

void securityHeaders(httplib::Response &response) {
    response.set_header("X-Content-Type-Options", "nosniff");
    // The links carry the session id: never pass them on as a referrer.
    response.set_header("Referrer-Policy", "no-referrer");
    response.set_header("Content-Security-Policy", "default-src 'none'; style-src 'unsafe-inline'");
}

void sendHtml(httplib::Response &response, int status, const std::string &html) {
    securityHeaders(response);
    response.status = status;
    response.set_header("Cache-Control", "no-store");
    response.set_content(html, "text/html; charset=utf-8");
}

bool sendFile(httplib::Response &response, const std::filesystem::path &path,
              const std::string &contentType) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return false;
    }
    std::ostringstream content;
    content << in.rdbuf();
    securityHeaders(response);
    response.set_header("Cache-Control", "private, max-age=31536000, immutable");
    response.set_content(content.str(), contentType);
    return true;
}

void notFound(httplib::Response &response) {
    sendHtml(response, 404, HtmlPage::message("Not found", "There is nothing at this address."));
}

// Messages of chats are visible to members; posts of the feed to the people they were sent to.
bool canSee(Transaction &tx, int64_t userId, const MessageRecord &message) {
    if (message.senderId == userId) {
        return true;
    }
    if (message.chatId) {
        return ChatStore(tx).membership(*message.chatId, userId).has_value();
    }
    for (const int64_t id : NotificationStore(tx).usersNotifiedAbout(message.id)) {
        if (id == userId) {
            return true;
        }
    }
    auto q = tx.query("SELECT 1 FROM events e JOIN event_users u ON u.event_id = e.id"
                      " WHERE e.message_id = ? AND u.user_id = ? LIMIT 1");
    q.bind(message.id).bind(userId);
    return q.next();
}

std::string contentDisposition(const std::string &filename) {
    std::string ascii;
    for (const char c : filename) {
        const auto byte = static_cast<unsigned char>(c);
        ascii += (byte >= 0x20 && byte < 0x7f && c != '"' && c != '\\') ? c : '_';
    }
    std::string encoded = FormData::encode(filename);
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

void redirect(ServiceContext &context, const httplib::Request &request, httplib::Response &response) {
    const std::string query = request.target.find('?') == std::string::npos
                                  ? ""
                                  : request.target.substr(request.target.find('?') + 1);
    const auto params = FormData::parse(query).value_or(Params{});
    const auto value = [&params](const char *key) {
        const auto found = params.find(key);
        return found == params.end() ? std::string() : found->second;
    };
    const std::string target = value("target");
    const std::string id = value("id");
    const std::string sid = value("sid");
    const int64_t now = ServiceContext::currentTime();

    Transaction tx(context.database);
    const auto userId = sid.empty() ? std::nullopt : SessionStore(tx).userOf(Crypto::sha256Hex(sid), now);
    if (!userId) {
        sendHtml(
            response, 403,
            HtmlPage::message("Please sign in again",
                              "This link belongs to a session that has ended. Open it again from the app."));
        return;
    }
    MessageStore messages(tx);
    if (target == "file") {
        const auto file = messages.fileByHash(id);
        const auto message = file && file->messageId ? messages.find(*file->messageId) : std::nullopt;
        if (!file || !message || message->deleted || !canSee(tx, *userId, *message)) {
            tx.commit();
            notFound(response);
            return;
        }
        tx.commit();
        if (!sendFile(response, context.files.attachmentFile(*file), file->contentType)) {
            notFound(response);
            return;
        }
        response.set_header("Content-Disposition", contentDisposition(file->filename));
        response.set_header("Cache-Control", "no-store");
        return;
    }
    if (target == "message") {
        const auto messageId = parseInteger(id);
        const auto message = messageId ? messages.find(*messageId) : std::nullopt;
        if (!message || !canSee(tx, *userId, *message)) {
            tx.commit();
            notFound(response);
            return;
        }
        const std::string html = messagePage(tx, *message);
        tx.commit();
        sendHtml(response, 200, html);
        return;
    }
    tx.commit();
    sendHtml(response, 400, HtmlPage::message("Unknown link", "This link does not lead anywhere."));
}

} // namespace

void FileRoutes::registerRoutes(httplib::Server &server, ServiceContext &context) {
    server.Get(R"(/pictures/([0-9a-f]{32})\.png)",
               [&context](const httplib::Request &request, httplib::Response &response) {
                   const auto path = context.files.pictureFile(request.matches[1].str());
                   if (!path || !sendFile(response, *path, "image/png")) {
                       notFound(response);
                   }
               });
    server.Get(R"(/files/([0-9a-f]{32})-thumb\.jpg)", [&context](const httplib::Request &request,
                                                                 httplib::Response &response) {
        if (!sendFile(response, context.files.thumbnailFile(request.matches[1].str()), "image/jpeg")) {
            notFound(response);
        }
    });
    server.Get(R"(/files/([0-9a-f]{32})\.([a-z]{2,4}))",
               [&context](const httplib::Request &request, httplib::Response &response) {
                   std::optional<FileRecord> file;
                   {
                       Transaction tx(context.database);
                       file = MessageStore(tx).fileByHash(request.matches[1].str());
                       tx.commit();
                   }
                   // Only images are served by path; other files need a session (the "/redirect" link).
                   if (!file || file->imageExt != request.matches[2].str() ||
                       !sendFile(response, context.files.attachmentFile(*file), file->contentType)) {
                       notFound(response);
                   }
               });
    server.Get("/redirect", [&context](const httplib::Request &request, httplib::Response &response) {
        try {
            redirect(context, request, response);
        } catch (const std::exception &error) {
            std::cerr << "internal error in /redirect: " << error.what() << std::endl;
            sendHtml(response, 500, HtmlPage::message("Something went wrong", "Please try again later."));
        }
    });
    server.Get(R"(/releases/([^/]+))", [&context](const httplib::Request &request,
                                                  httplib::Response &response) {
        const std::string version = context.options.latestVersion;
        sendHtml(
            response, 200,
            HtmlPage::page("Tavuna " + version,
                           "<h1>Tavuna " + HtmlPage::escape(version) + "</h1><p id=\"download\">" +
                               "This local service offers no downloads; it only announces the version.</p>"));
    });
}
