/*
 * Keeps routes in registration order and picks the first whose method and pattern fit, then lets
 * its handler decide from the request head. Routes must be added before requests arrive, since
 * admit() reads the table without a lock.
 */
#include "http/Router.h"

#include "http/ApiError.h"
#include "http/JsonAnswer.h"

Admission Admission::refuse(HttpResponse answer) {
    Admission admission;
    admission.refusal = std::move(answer);
    return admission;
}

void Router::add(const std::string &method, const std::string &pattern, RouteHandler handler) {
    routes_.push_back({method, std::regex(pattern), std::move(handler)});
}

void Router::get(const std::string &pattern, std::function<HttpResponse(const HttpRequest &)> handler) {
    add("GET", pattern, [handler = std::move(handler)](HttpRequest &) {
        Admission admission;
        admission.bodyLimit = 0; // a GET takes no body: one that comes is refused before it is read
        admission.handle = [handler](HttpRequest &request, const Respond &respond) {
            respond(handler(request));
        };
        return admission;
    });
}

Admission Router::admit(HttpRequest &head) const {
    for (const auto &route : routes_) {
        std::smatch found;
        // regex_match has to cover the whole path, so a pattern "/a" does not take "/a/b".
        if (route.method == head.method && std::regex_match(head.path, found, route.pattern)) {
            // Copied into strings, as found only points into head.path.
            head.matches.assign(found.begin(), found.end());
            return route.handler(head);
        }
    }
    return Admission::refuse(errorAnswer(codeNotFound, 404, "no such path"));
}
