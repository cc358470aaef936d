#pragma once

// SIGTERM and SIGINT end the event loop the way closing the window does, so that what quit saves
// (drafts, the local store's waiting writes) is saved; a second signal while quitting ends the
// process at once, as the default would.
namespace TerminationSignals {

// Call once, after the application object exists.
void quitOnTermination();

} // namespace TerminationSignals
