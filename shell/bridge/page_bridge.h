#pragma once

#include "shell/app/application.h"
#include "shell/backend/backend.h"

namespace velmo::shell::bridge {

// Takes one message that a page posted through the bridge (the run's page
// message receiver), on the loop thread:
// 1. reads it strictly; a malformed message goes no further;
// 2. a message without this run's invoke key goes no further, unanswered;
// 3. the calling page is the one the backend reports (the web view's current
//    address), never what the message says;
// 4. the access decision, under the authority's lock, sends the call to the
//    application's command handler, to its module, to the channel-data
//    fetch, or refuses it;
// 5. the answer goes back to the calling page: the call's callback with the
//    value on success, its error with the value (for a refusal, the message
//    as a JSON string) on failure.
// What goes no further is reported on standard error in one line that names
// the shell and never quotes the message, through the manager's
// PageDiagnostics: rate-limited, and never blocking the loop thread.
void receive_page_message(const AppHandle& app, PageMessage message);

}  // namespace velmo::shell::bridge
