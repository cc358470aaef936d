#pragma once

class QNetworkReply;

// Cancels a request for good. Qt starts a request that carries a body on the next turn of the
// event loop, and a reply aborted before that turn is started then all the same: the request goes
// out after it was reported cancelled, and its end is announced a second time, to an awaiting
// coroutine that finished at the first.
void abortReply(QNetworkReply *reply);
