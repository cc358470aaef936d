#pragma once

#include "Store/SchemaMigrations.h"

// The two files of an account. New versions append a step; a released step never changes.
namespace StoreSchemas {

// What can always be fetched again: chats, the users they show, the newest messages per chat with
// their text index, notifications, events and when each was last fetched.
const SchemaSteps &cache();

// What exists nowhere else: drafts and messages not yet sent. Steps only ever add.
const SchemaSteps &outbox();

} // namespace StoreSchemas
