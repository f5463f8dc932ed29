#pragma once

#include <QtGlobal>

namespace devserver {

class DevServer;

// The caller's tools-JSON drafts, seeded once with the demo account's draft "演示工具" (status
// 2) and a published configuration of another author (status 1) to fork. Another account's
// draft is readable and forkable only once published (status 1); a fork belongs to the caller.
// An update whose expectedUpdateTime is not the draft's updateTime answers 406 "版本冲突"; a
// change repeated with the same clientRequestId answers the first receipt again without
// changing anything, and 406 when its body differs. A submission moves a draft (2) to review
// (3).
void registerToolsJsonEndpoints(DevServer& server);

// Test hook: the review outside this system publishes the draft (status 1).
void publishToolsJson(DevServer& server, qint64 toolsJsonId);
// Test hook: `count` more drafts (status 2) of the account, named "草稿 1" and on.
void seedToolsJsonDrafts(DevServer& server, qint64 ownerId, int count);

}  // namespace devserver
