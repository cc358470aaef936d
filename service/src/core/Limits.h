#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>

// Every limit the service sets on what a client may send, hold or try, in one place.
// service/README.md lists them for the people who write clients; keep the two in step.
namespace Limits {

using namespace std::chrono_literals;

constexpr size_t KiB = 1024;
constexpr size_t MiB = 1024 * KiB;

// One attached file or picture, after base64 decoding. Clients check a chosen file against this.
constexpr size_t maxFileBytes = 25 * MiB;
constexpr size_t maxAttachments = 20;
// A message's text, in Unicode code points.
constexpr size_t maxTextCharacters = 50'000;
// An Idempotency-Key header, in bytes, and how long a post is remembered under it.
constexpr size_t maxIdempotencyKeyBytes = 128;
constexpr int64_t idempotencyKeySeconds = int64_t{48} * 3600;
// A group's name, in bytes of UTF-8.
constexpr size_t maxChatNameBytes = 200;

// Request bodies as they arrive (a compressed body also after decompression). Larger bodies are
// refused before they are read, whatever their framing (length, chunks) or encoding.
constexpr size_t maxUploadBodyBytes = 64 * MiB; // calls that may carry files or pictures
constexpr size_t maxBodyBytes = 1 * MiB;        // other calls of a signed-in user
constexpr size_t maxOpenBodyBytes = 64 * KiB;   // calls without a session: the login, test hooks
constexpr size_t maxHeaderBytes = 16 * KiB;     // request line and headers together
// Parameters of one request, query and body together, and entries of one NAME[i] list.
constexpr size_t maxParameters = 1'000;
constexpr size_t maxArrayEntries = 500;

// Long polls one user may have waiting; a further one releases the oldest.
constexpr size_t maxHeldPollsPerUser = 5;

// Pictures are refused by the size their header claims, before anything is decoded: a small file
// may claim an enormous canvas. The total holds for all images of one message.
constexpr int64_t maxImagePixels = 40'000'000;
constexpr int64_t maxMessageImagePixels = 80'000'000;
// Image work (decoding, scaling, encoding) runs on a small pool of its own, so a flood of uploads
// waits behind itself while list calls and access checks go on. Calls waiting for the pool beyond
// these are refused at once (503). One user has at most maxUploadsPerUser of them in flight.
constexpr int imageWorkers = 2;
constexpr size_t maxImageCallsQueued = 32;
// Increments of messages and chats (up to maxAnswerBytes each, read in batches) run on a pool of
// their own too: however many of them arrive, they never take all the workers from other calls.
constexpr int bulkReadWorkers = 2;
constexpr size_t maxBulkReadsQueued = 64;

// Bodies of calls that may carry files, in flight at once (from the head until the call has
// answered): per user, and their bytes for the whole service (a body without a length counts with
// its route's limit). Over either the call is refused before its body is read: 429 or 503.
constexpr size_t maxUploadsPerUser = 2;
constexpr size_t maxUploadBytesInFlight = 256 * MiB;

// Answers of lists and increments. A page or an increment stops at whichever comes first; an
// increment then says where to continue, so nothing is skipped.
constexpr size_t maxAnswerBytes = 16 * MiB;
constexpr size_t maxIncrementItems = 1'000;
// Replies shown with a message on a page; the rest come from the message's replies call, and the
// counts of the most given texts come with the message.
constexpr size_t maxRepliesPerMessage = 20;
constexpr size_t maxReactionTexts = 10;
constexpr int maxRepliesPage = 200;

// Open connections from one address and in total; more are closed at once.
constexpr size_t maxConnectionsPerAddress = 1'024;
constexpr size_t maxConnections = 8'192;

// Connections: the TLS handshake, a request's head (also the idle wait between requests on a
// kept-alive connection), its body, and writing the answer must each end within these.
constexpr auto handshakeTimeout = 5s;
constexpr auto firstRequestTimeout = 10s; // a connection that has sent nothing after the handshake
constexpr auto idleTimeout = 15s;
constexpr auto bodyTimeout = 60s;
constexpr auto writeTimeout = 120s;
// After refusing a body that is still arriving, the service reads and drops it this long, so the
// client gets to read the answer before the connection closes.
constexpr auto lingerTimeout = 3s;

// Failed logins: after this many failures in a row for one user name (or from one address) each
// further failure doubles the wait before the next attempt is checked, from the first wait up to
// the longest. Attempts during a wait are refused unchecked. A quiet spell forgets the failures.
// Attempts being checked count as failures until they end, so parallel guesses get no more checks
// than guesses in a row. A name's wait holds for the addresses that failed on it; from any other
// address the name is checked once per short fixed wait, so its owner is never locked out.
// The throttle keeps names and addresses as fixed-size digests, at most so many of each.
constexpr int freeFailuresPerUser = 5;
constexpr int freeFailuresPerAddress = 20;
constexpr auto firstLoginWait = 1s;
constexpr auto longestLoginWait = 300s;
constexpr auto newAddressLoginWait = 2s;
constexpr auto forgetLoginFailuresAfter = 900s;
constexpr size_t maxThrottleEntries = 100'000;

} // namespace Limits
