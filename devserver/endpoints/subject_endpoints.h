#pragma once

#include <QtGlobal>
#include <optional>

#include "framework/core/json/json.h"

namespace devserver {

class DevServer;
class DevDatabase;
struct DevRequest;

// The stored subject `id` when the caller owns it; throws the 406 envelope otherwise.
framework::Json ownedSubject(DevDatabase& database, const DevRequest& request, qint64 id);

// Creates the subject table and seeds the demo account's three subjects of group 7 (ids 5, 6
// and 7) with every key of a subject; their activity counts are relative to the current day.
void seedSubjects(DevServer& server);

// The groups of the export demo's projects (owned by `demo`); none for another project.
std::optional<framework::Json> exportDemoGroups(qint64 projectId, qint64 demo);

// Subject management of the demo account: subjects by id, page, enrolment, update and hospital
// binding, its projects, subject files (registration, uploads on the upload
// host, pages, remarks, hiding and raw downloads: ten files for every subject, among subject 5's a
// JPEG, a WAV, one whose bytes are gone (404), one named "../x" and one whose download answers
// 500). Another account's subjects, projects and files answer 406.
void registerSubjectEndpoints(DevServer& server);

}  // namespace devserver
