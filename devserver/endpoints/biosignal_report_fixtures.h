#pragma once

#include <optional>

#include "framework/core/json/json.h"

namespace devserver {

using framework::Json;

// The physiological reports (type 102) of a subject's data list, one per case the review must
// handle: a recorded session (its folder in the Downloads folder of this machine, as the
// workstation names it for subject `twinId` of account `userId` without a subject number, stamp
// 20261219120000000000; it opens once such a session was recorded there), empty contents, a
// local path outside the recordings root, and contents that are no JSON object.
Json biosignalReportFixtures(qint64 userId, qint64 twinId, qint64 now);

// The fixture of that id, or none.
std::optional<Json> biosignalReportFixture(qint64 id, qint64 userId, qint64 now);

}  // namespace devserver
