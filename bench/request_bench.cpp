// Cost of the work every call to the service does on the client's one event loop: building and
// encoding a request, and turning an answer into a Response.
#include "Net/Request.h"
#include "Net/Response.h"

#include <benchmark/benchmark.h>

namespace {

// Sets the configuration for the Request class as a whole, so it runs before the first request is
// built.
void configureService() {
    ServiceConfiguration configuration;
    configuration.serviceAddress = QStringLiteral("service.example:8443");
    configuration.apiKey = QStringLiteral("0123456789abcdef0123456789abcdef");
    Request::configure(configuration);
}

Request requestWith50Params(RequestMethod method) {
    Request request(QStringLiteral("/conversations/42/messages"), method, QStringLiteral("session"));
    // The space, the umlaut and the ampersand in each value need escaping, so the encoder has real
    // work for all 50 parameters.
    for (int index = 0; index < 50; ++index)
        request.setParam(QStringLiteral("param%1").arg(index),
                         QStringLiteral("value %1 with Umlaut ä & more").arg(index));
    return request;
}

void BM_BuildAndEncodeRequest50Params(benchmark::State &state) {
    configureService();
    const auto method = static_cast<RequestMethod>(state.range(0));
    for (auto _ : state) {
        const Request::Prepared prepared = requestWith50Params(method).prepare();
        // Body and encoded URL are both consumed, so the same line serves either method, wherever
        // the parameters end up.
        benchmark::DoNotOptimize(prepared.body.size() + prepared.networkRequest.url().toEncoded().size());
    }
    state.SetLabel(method == RequestMethod::get ? "get (query)" : "post (body)");
}
BENCHMARK(BM_BuildAndEncodeRequest50Params)
    ->Arg(static_cast<int>(RequestMethod::get))
    ->Arg(static_cast<int>(RequestMethod::post));

// An answer shaped like a page of messages, grown to 1 MiB.
QByteArray answerOfOneMebibyte() {
    QByteArray answer = R"({"status":{"code":0},"requestTimestamp":1700000000,"messages":[)";
    // The size is checked before an entry is added, so the answer ends slightly above 1 MiB, by at
    // most the last entry and the closing brackets.
    for (int id = 1; answer.size() < 1024 * 1024; ++id) {
        if (id > 1)
            answer += ',';
        // The first arg() fills both places marked %1, the id and the text. The umlauts and emoji
        // take several bytes in UTF-8, so the parser does not see plain ASCII only.
        answer += QStringLiteral(R"({"id":%1,"conversationID":42,"senderID":%2,"timestamp":%3,)"
                                 R"("text":"Nachricht %1: Grüße aus Köln, bis später! 👋","attachments":[],)"
                                 R"("reactions":[{"emoji":"👍","userIDs":[3,4]}],"replies":null})")
                      .arg(id)
                      .arg(id % 17)
                      .arg(1700000000 + id)
                      .toUtf8();
    }
    answer += "]}";
    return answer;
}

void BM_ParseAnswerOfOneMebibyte(benchmark::State &state) {
    const QByteArray answer = answerOfOneMebibyte();
    for (auto _ : state) {
        const Response response = Response::fromBody(answer);
        benchmark::DoNotOptimize(response.errorCode());
    }
    // Takes the actual size, not a round 1 MiB, because the answer overshoots it a little.
    state.SetBytesProcessed(state.iterations() * answer.size());
}
BENCHMARK(BM_ParseAnswerOfOneMebibyte)->Unit(benchmark::kMillisecond);

} // namespace
