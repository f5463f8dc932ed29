#pragma once

#include <QtGlobal>

namespace devserver {

class DevServer;

// The completion comparison of the demo records flow: three datasets, each with its settings
// (temperature 1 and three models), and 20 logged completions of the first dataset on the demo
// admission (outputs with "/" before a line break, one empty output, scores 0 and 1).
void registerCompareEndpoints(DevServer& server);

namespace compare {
// The records flow of the seeded accounts ("records" of their jsons) and the model chat's flow.
inline constexpr qint64 kRecordsFlowId = 3101;
inline constexpr qint64 kModelFlowId = 3102;
}  // namespace compare

}  // namespace devserver
