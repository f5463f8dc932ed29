#pragma once

#include "devserver/http_types.h"

namespace devserver {

// The slow variants: the detail lists of questionnaire 703 and form 803 answer this late, so the
// data screen keeps showing its last grid while one loads.
inline constexpr qint64 kSlowQuizConfigId = 703;
inline constexpr qint64 kSlowSummaryConfigId = 803;
inline constexpr int kSlowDetailListMs = 2000;
// How late a detail-list request with this body is answered (0 for every other configuration).
int detailListDelayMs(const Json& body);

// The data screen's detail lists for a configuration of the stand-in's item catalogue (701 to 703
// questionnaires, 801 to 803 forms), results over the last 20 days ending at `nowMs`, those whose
// createTime lies in [startTime, endTime] answered. Any other configuration (0 included) has none.
//
// Questionnaires: eight questions (one text holding a line break) and two dimensions; some
// results lack a subject number or name, answer only half of the questions or carry no scores.
// Forms: categories with nodeIds 1 to 6, where later summaries name nodeId 3 differently, one
// summary has an empty summary text and one no start time.
Json quizDetailFixture(qint64 configId, qint64 startTime, qint64 endTime, qint64 nowMs);
Json summaryDetailFixture(qint64 configId, qint64 startTime, qint64 endTime, qint64 nowMs);
// The first page of a group's reports: a drawing-test report and a psychological report of the
// seeded subjects 5 and 6, and one without a subject.
Json reportPageFixture(qint64 nowMs);

}  // namespace devserver
