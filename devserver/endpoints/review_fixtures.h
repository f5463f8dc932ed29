#pragma once

#include <QList>
#include <QString>
#include <optional>

#include "framework/core/json/json.h"

namespace devserver {

class DevDatabase;
struct DevRequest;
using framework::Json;

// The clinical review's seeded hospital: five patients (one of another account, never listed),
// their admissions with every record section, diagnoses of three kinds and a discharge. The
// patients' stars and diagnosis codes change through the rating and code endpoints; the rest is
// fixed.
namespace review {

// The owner of records that belong to another account: every call that names one of them by
// id is refused with 406. Records owned by 0 are the tenant's seed and open to every account.
inline constexpr qint64 kOtherAccountId = 990001;
// The patients whose detail answers after 2 s (one of them with a "/" in its master index).
inline constexpr const char* kSlowEmpi = "E1003";
inline constexpr const char* kSlashEmpi = "E/1004";
inline constexpr const char* kOtherEmpi = "X9009";
// The admission with every kind of task board, the inquiries and the scorings of the demo.
inline constexpr qint64 kDemoAdmissionId = 1001;

// 406 "无权操作该记录" unless the record's "userId" is 0 or the caller's.
void requireOwner(const DevRequest& request, const Json& record);

// The listed patients in id order, with their current stars and codes.
QList<Json> patients(DevDatabase& database);
// The patient of a master index or id, the other account's included; none when unknown.
std::optional<Json> patientByEmpi(DevDatabase& database, const QString& empi);
std::optional<Json> patientById(DevDatabase& database, qint64 id);
// Stores the patient's stars or diagnosis code.
void setPatientValue(DevDatabase& database, qint64 patientId, const char* key, Json value);

// Every admission of every patient (the other account's last), newest first per patient; the
// task boards come from `taskBoards`, the ones whose "tableId" is the admission's.
QList<Json> admissions(const QList<Json>& taskBoards);
std::optional<Json> admissionById(const QList<Json>& taskBoards, qint64 id);
// The account a patient's records belong to (0: the tenant's seed).
qint64 ownerOf(const QString& empi);
// requireOwner for the records of a patient.
void requirePatientOwner(const DevRequest& request, const QString& empi);
// The aggregated detail of a patient: its info, diagnoses, admissions and one discharge.
Json patientDetail(const Json& patient, const QList<Json>& taskBoards);

}  // namespace review

}  // namespace devserver
