/*
 * Checks how a request collects parameters and turns them into what goes on the wire. The
 * parameter tests read the ordered entries back through entriesOf, first as the caller set them
 * and then as getSignedParams extends them. The PreparedRequestTest cases go one step further and
 * call prepare, which puts those signed parameters into the query or the body and adds the
 * headers. That step depends on the configuration given to the static Request::configure, so the
 * fixture sets it before each of these tests.
 */
#include "Net/Request.h"

#include <QDateTime>
#include <QNetworkRequest>
#include <QUrl>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Copies the entries into plain pairs so that one comparison covers names, values and order. A
// parameter without a value stays nullopt and differs from one with an empty text.
std::vector<std::pair<QString, std::optional<QString>>> entriesOf(const RequestParams &params) {
    std::vector<std::pair<QString, std::optional<QString>>> entries;
    for (const auto &entry : params.entries())
        entries.emplace_back(entry.key, entry.value);
    return entries;
}

using Entries = std::vector<std::pair<QString, std::optional<QString>>>;

// Setting a name again overwrites its value where it stands. Here a, b, a, c, b ends as a, b, c,
// with b holding 4, and a keeps its place although its new value is nullopt.
TEST(RequestParamsTest, LaterValueKeepsTheFirstPosition) {
    Request request(QStringLiteral("/x"));
    request.setParam(QStringLiteral("a"), QStringLiteral("1"));
    request.setParam(QStringLiteral("b"), QStringLiteral("2"));
    request.setParam(QStringLiteral("a"), std::nullopt);
    request.setParam(QStringLiteral("c"), QStringLiteral("3"));
    request.setParam(QStringLiteral("b"), QStringLiteral("4"));
    EXPECT_EQ(entriesOf(request.params()), (Entries{{QStringLiteral("a"), std::nullopt},
                                                    {QStringLiteral("b"), QStringLiteral("4")},
                                                    {QStringLiteral("c"), QStringLiteral("3")}}));
}

// The added parameter belongs to the returned copy only. The request still counts one parameter
// afterwards, so asking for the signed form repeatedly can't pile up entries.
TEST(RequestParamsTest, SignedParamsAddMarkupModeLastWithoutTouchingTheRequest) {
    Request request(QStringLiteral("/x"));
    request.setParam(QStringLiteral("limit"), QStringLiteral("20"));
    EXPECT_EQ(entriesOf(request.getSignedParams()),
              (Entries{{QStringLiteral("limit"), QStringLiteral("20")},
                       {QStringLiteral("markupMode"), QStringLiteral("none")}}));
    EXPECT_EQ(request.params().size(), 1);
}

// The caller's html gives way to none, yet the entry stays first, by the same rule as for any name
// set twice. Appending instead would send markupMode two times.
TEST(RequestParamsTest, SignedParamsReplaceACallersMarkupModeInPlace) {
    Request request(QStringLiteral("/x"));
    request.setParam(QStringLiteral("markupMode"), QStringLiteral("html"));
    request.setParam(QStringLiteral("limit"), QStringLiteral("20"));
    EXPECT_EQ(entriesOf(request.getSignedParams()),
              (Entries{{QStringLiteral("markupMode"), QStringLiteral("none")},
                       {QStringLiteral("limit"), QStringLiteral("20")}}));
}

struct EntityWithIdField {
    int id;
};

class EntityWithIdMethod {
public:
    explicit EntityWithIdMethod(qint64 id)
        : _id(id) {}
    qint64 id() const { return _id; }

private:
    qint64 _id;
};

// Builds the expected entries with indexes counted from 0, so the values 7 and 42 become
// userIDs[0]=7 and userIDs[1]=42.
Entries userIds(std::initializer_list<const char *> values) {
    Entries entries;
    int index = 0;
    for (const char *value : values)
        entries.emplace_back(QStringLiteral("userIDs[%1]").arg(index++), QString::fromUtf8(value));
    return entries;
}

TEST(SetArrayParamTest, SendsRecordsAsTheirIdsAndOtherElementsAsText) {
    Request fromFields(QStringLiteral("/x"));
    fromFields.setArrayParam(std::vector<EntityWithIdField>{{7}, {42}});
    EXPECT_EQ(entriesOf(fromFields.params()), userIds({"7", "42"}));

    // The elements may also be shared pointers to records whose id is a method. The id 9000000000
    // doesn't fit into 32 bits, so it shows that the value isn't narrowed on its way to text.
    Request fromPointers(QStringLiteral("/x"));
    fromPointers.setArrayParam(QList<std::shared_ptr<EntityWithIdMethod>>{
        std::make_shared<EntityWithIdMethod>(5), std::make_shared<EntityWithIdMethod>(9000000000)});
    EXPECT_EQ(entriesOf(fromPointers.params()), userIds({"5", "9000000000"}));

    // A null QString still takes up an index and is sent with an empty value. QString compares
    // null and empty as equal, so this doesn't tell the two apart.
    Request fromTexts(QStringLiteral("/x"));
    fromTexts.setArrayParam(QStringList{QStringLiteral("a b"), QString()});
    EXPECT_EQ(entriesOf(fromTexts.params()), userIds({"a b", ""}));

    Request fromNumbers(QStringLiteral("/x"));
    fromNumbers.setArrayParam(QList<int>{3, -1});
    EXPECT_EQ(entriesOf(fromNumbers.params()), userIds({"3", "-1"}));
}

class PreparedRequestTest : public ::testing::Test {
protected:
    void SetUp() override {
        ServiceConfiguration configuration;
        configuration.serviceAddress = QStringLiteral("service.example:8443");
        configuration.apiKey = QStringLiteral("0123456789abcdef0123456789abcdef");
        Request::configure(configuration);
    }
};

TEST_F(PreparedRequestTest, GetPutsTheParamsIntoTheQueryAndSetsTheHeadersInOrder) {
    Request request(QStringLiteral("/users/3/conversations"), RequestMethod::get,
                    QStringLiteral("session-1"));
    request.setParam(QStringLiteral("limit"), QStringLiteral("20"));
    // The clock is read on both sides of prepare because the timestamp header is taken in between.
    // Comparing with a single reading would fail whenever a second passes during the call.
    const qint64 before = QDateTime::currentSecsSinceEpoch();
    const Request::Prepared prepared = request.prepare();
    const qint64 after = QDateTime::currentSecsSinceEpoch();

    const QNetworkRequest &networkRequest = prepared.networkRequest;
    EXPECT_EQ(networkRequest.url().toEncoded(),
              QByteArray("https://service.example:8443/v3/users/3/conversations?limit=20&markupMode=none"));
    EXPECT_TRUE(prepared.body.isEmpty());
    // The order of the headers is compared as well as their names, and the session header is there
    // because this request was given a session.
    EXPECT_EQ(
        networkRequest.rawHeaderList(),
        (QList<QByteArray>{"X-XSRF-TOKEN", "X-TV-SESSION", "X-TV-API-KEY", "X-TV-TIMESTAMP", "Cookie"}));
    const QByteArray token = Request::getCSRFToken().toLatin1();
    EXPECT_EQ(networkRequest.rawHeader("X-XSRF-TOKEN"), token);
    EXPECT_EQ(networkRequest.rawHeader("X-TV-SESSION"), QByteArray("session-1"));
    EXPECT_EQ(networkRequest.rawHeader("X-TV-API-KEY"), QByteArray("0123456789abcdef0123456789abcdef"));
    // The same token travels in the X-XSRF-TOKEN header and in the cookie, so both have to come
    // from one getCSRFToken value.
    EXPECT_EQ(networkRequest.rawHeader("Cookie"), "XSRF-TOKEN=" + token);
    const qint64 timestamp = networkRequest.rawHeader("X-TV-TIMESTAMP").toLongLong();
    EXPECT_GE(timestamp, before);
    EXPECT_LE(timestamp, after);
}

// Without a session the X-TV-SESSION header is left out altogether instead of being sent empty.
TEST_F(PreparedRequestTest, PostWithoutSessionPutsTheParamsIntoTheBody) {
    Request request(QStringLiteral("/login"), RequestMethod::post);
    request.setParam(QStringLiteral("username"), QStringLiteral("anna"));
    const Request::Prepared prepared = request.prepare();

    EXPECT_EQ(prepared.networkRequest.url().toEncoded(), QByteArray("https://service.example:8443/v3/login"));
    // In the body each pair ends with an ampersand, including the last one, whereas the query of a
    // GET has none at its end. Content-Length counts that final character too.
    EXPECT_EQ(prepared.body, QByteArray("username=anna&markupMode=none&"));
    EXPECT_EQ(prepared.networkRequest.rawHeaderList(),
              (QList<QByteArray>{"X-XSRF-TOKEN", "X-TV-API-KEY", "X-TV-TIMESTAMP", "Cookie", "Content-Type",
                                 "Content-Length"}));
    EXPECT_EQ(prepared.networkRequest.rawHeader("Content-Type"),
              QByteArray("application/x-www-form-urlencoded; charset=utf-8"));
    EXPECT_EQ(prepared.networkRequest.rawHeader("Content-Length"), QByteArray::number(prepared.body.size()));
}

// Even with no parameters of its own the request gets a query, since markupMode is added to it.
// The content headers go with a body, so they are absent here.
TEST_F(PreparedRequestTest, DeleteUsesTheQueryLikeGet) {
    Request request(QStringLiteral("/conversations/12"), RequestMethod::delete_, QStringLiteral("s"));
    const Request::Prepared prepared = request.prepare();
    EXPECT_EQ(prepared.method, RequestMethod::delete_);
    EXPECT_EQ(prepared.networkRequest.url().toEncoded(),
              QByteArray("https://service.example:8443/v3/conversations/12?markupMode=none"));
    EXPECT_TRUE(prepared.body.isEmpty());
    EXPECT_FALSE(prepared.networkRequest.hasRawHeader("Content-Type"));
}

} // namespace
