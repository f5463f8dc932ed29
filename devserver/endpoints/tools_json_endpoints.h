#pragma once

namespace devserver {

class DevServer;

// The caller's tools-JSON drafts, seeded once with the demo account's draft "演示工具" (status
// 2) and a published configuration of another author (status 1) to fork. An update whose
// expectedUpdateTime is not the draft's updateTime answers 406 "版本冲突"; a change repeated
// with the same clientRequestId answers the first receipt again without changing anything.
void registerToolsJsonEndpoints(DevServer& server);

}  // namespace devserver
