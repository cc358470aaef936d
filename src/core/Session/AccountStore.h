#pragma once

#include <QCoro/QCoroTask>

// The signed-in account's local store, from the session's side: opened once the service has said
// who the user is, handing what it kept to the stores in memory, and wiped at sign-out.
namespace AccountStore {

// Opens the store of the own user at the configured service (nothing when that account's store is
// open already, or there is no own user) and brings back its drafts.
QCoro::Task<> openForOwnUser();

// At a start with stored credentials: opens the store of the account that signed in last with them
// at the configured service, before the service is asked, and shows what it kept (the chat list,
// notifications, events, drafts and the own user). False when no such store is known.
QCoro::Task<bool> openLastAccount();

// Forgets the account's drafts in memory and deletes its files.
QCoro::Task<> wipe();

} // namespace AccountStore
