#pragma once

#include <chrono>
#include <cstddef>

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

// Connections: the TLS handshake, a request's head (also the idle wait between requests on a
// kept-alive connection), its body, and writing the answer must each end within these.
constexpr auto handshakeTimeout = 5s;
constexpr auto idleTimeout = 15s;
constexpr auto bodyTimeout = 60s;
constexpr auto writeTimeout = 120s;
// After refusing a body that is still arriving, the service reads and drops it this long, so the
// client gets to read the answer before the connection closes.
constexpr auto lingerTimeout = 3s;

// Failed logins: after this many failures in a row for one user name (or from one address) each
// further failure doubles the wait before the next attempt is checked, from the first wait up to
// the longest. Attempts during a wait are refused unchecked. A quiet spell forgets the failures.
constexpr int freeFailuresPerUser = 5;
constexpr int freeFailuresPerAddress = 20;
constexpr auto firstLoginWait = 1s;
constexpr auto longestLoginWait = 300s;
constexpr auto forgetLoginFailuresAfter = 900s;

} // namespace Limits
