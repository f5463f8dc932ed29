#pragma once

#include "devserver/endpoints/json_record_store.h"

namespace devserver {

class DevServer;
struct DevRequest;

// The questionnaire result whose answers the stand-in holds (its details read only this one),
// of the GAD-7 entry.
inline constexpr qint64 kDemoQuizId = 9001;
inline constexpr qint64 kDemoQuizJsonId = 301;

// Throws the 406 envelope unless `userId` is the caller's own account or the account of one of
// the caller's subjects.
void requireKnownUser(DevServer& server, const DevRequest& request, qint64 userId);

// The user-side reads and writes of a subject's records: account lists (no tokens), the server
// clock, comments on results, the merged results of a day and a period, saved questionnaire
// results, report details and drawing-test report updates, the answers of one result and the
// simple data rows behind a schedule (one of each table kind). Users outside the caller's
// subjects answer 406.
void registerUserEndpoints(DevServer& server);

}  // namespace devserver
