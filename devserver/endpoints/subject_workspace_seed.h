#pragma once

#include <QString>

#include "framework/core/json/json.h"

namespace devserver {

class DevServer;

// The follow-up group of project 1 whose subjects fill more than one page.
inline constexpr qint64 kSubjectPagesGroup = 10;
// The account of the subject of that group whose issued tasks fill the task calendar.
inline constexpr qint64 kCalendarSubjectUserId = 9046;
// The account of the subject of that group whose merged tasks hold the malformed score text.
inline constexpr qint64 kMalformedScoreUserId = 9045;
// The lab test whose report text the hospital answers as "".
inline const QString kEmptyDetailTestId = QStringLiteral("LAB-0");

// Adds forty subjects (ids 201 to 240) in group 10 beside the older seeds, once, before the
// subjects' files are seeded so that they get files too: among them one with account 0, one with
// clinical id 0, genders 0 to 3, phone numbers of 11 and 8 characters and none, one not enrolled
// (status 0), one of another researcher and subject 239 of account 9045 (the malformed score).
// Then 37 plain enrolled subjects (ids 241 to 277) in the same group, so that project 1's three
// enabled groups hold 80 subjects (3, 77 and none).
void seedPagedSubjects(DevServer& server);

// Adds the demo account's task calendar beside the older seeds, once: 24 tasks of subject 240
// (account 9046) in statuses 0 to 7 over this month, the one before it (when the ten days before
// today reach it) and the month three back, done on time, done late, running and open, so its
// calendar shows the four colours and the month two back is empty. Runs after every endpoint family
// has seeded its own records.
void seedSubjectWorkspace(DevServer& server);

// The hospital records of patient P0002 (subject 6), by record kind: visits of types 1 to 3,
// diagnoses of types 2, 3 and 1, orders of types "1" to "5", "9" and none, records with and without
// their long texts, and lab tests with and without a test id.
framework::Json subjectPatientRecords();

// The navigation tree every flow type reaches: one category whose entries carry table types 3, 4,
// 7, 10, 13, 14, 21, 25, 29 and 41 and one without a table type; pictures on `siteUrl`.
inline constexpr qint64 kEveryFlowTypeNavId = 104;
framework::Json everyFlowTypeNavigation(const QString& siteUrl);

// A subject's drawing-test and plain reports beside the physiological ones: types 100, 101 and 103
// of account `userId`, each on another day before `now`.
framework::Json subjectDayReports(qint64 userId, qint64 now);

// The subject's summaries at the moments of those reports: flow types 4 and 8 (json ids 401 and
// 402 of navigation 101) in phase "4W", and one without a phase, each with two summary values.
framework::Json subjectDaySummaries(qint64 userId, qint64 twinId, qint64 groupId, qint64 now);

// The resource library's categories of node types 326, 325, 324 and 346, two entries each in
// languages 1, 2, 9 and 6; `language` below 1 keeps every language, any other only its own.
// Trainings (326) name the exercise questionnaire's template, audio (325) and video (324) the
// media questionnaire's, so that starting one opens a scripted conversation.
framework::Json libraryResourceCategories(qint64 language);

}  // namespace devserver
