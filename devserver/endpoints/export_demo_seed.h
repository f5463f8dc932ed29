#pragma once

#include <QString>
#include <atomic>

#include "framework/core/json/json.h"

namespace devserver {

class DevDatabase;
using framework::Json;

// The export demo of the demo account: project "演示项目" with groups 43 and 44 (both on
// navigation 103) and sixty subjects over them (three pages of twenty), and "演示空项目" without
// groups. Enrolment times spread over the last year; every third subject has no account, every
// seventh no subject number. Subjects 1001 and 1002 are the hospital's patients C101 and C102
// (both keys), subject 1003 has only a subject number, "IDX102", which is 1002's index: its
// profile fails and it has no clinical rows.
constexpr qint64 kExportDemoProjectId = 41;
constexpr qint64 kExportDemoEmptyProjectId = 42;
constexpr qint64 kExportDemoGroupIds[] = {43, 44};
constexpr qint64 kExportDemoFirstSubjectId = 1001;
constexpr qint64 kExportDemoSubjectCount = 60;
// "演示分页项目": one group (on navigation 103) of forty-five subjects, three pages of twenty,
// none of them a patient; its second page answers 500 the first time it is asked for.
constexpr qint64 kExportPagedProjectId = 45;
constexpr qint64 kExportPagedGroupId = 46;
constexpr qint64 kExportPagedFirstSubjectId = 1101;
constexpr qint64 kExportPagedSubjectCount = 45;
constexpr qint64 kExportPagedFailingPage = 2;

// The paged project's one failure, kept per server. Any thread.
class PagedProjectFault {
public:
    // True for the first request of the failing page of the paged project, false after.
    bool failsNow(qint64 projectId, qint64 current);

private:
    std::atomic<bool> _failed = false;
};

// Adds the subjects that are missing; the subject table must exist.
void seedExportDemoSubjects(DevDatabase& database);
// The project a subject document belongs to: its "projectId", else the first project (1).
qint64 subjectProjectId(const Json& subject);
bool isExportDemoSubject(qint64 subjectId);
// False for a patient key of the demo that the hospital holds no records of.
bool patientHasRecords(const QString& patIdNo);
// The form whose third item has a text of over 50 characters, in its metadata and summaries.
constexpr qint64 kLongItemFormId = 803;

}  // namespace devserver
