#pragma once

#include <QList>
#include <QString>

#include "framework/core/json/json.h"

namespace models {

// The bodies of the export requests; written only, every key always present.
struct MetadataRequest {
    QList<qint64> ids;  // the jsonIds asked for
    framework::Json toJson() const;
};

struct UserDataRequest {
    qint64 userId = -1;
    qint64 twinId = -1;
    qint64 product = 1;
    QList<qint64> jsonIds;
    qint64 startTime = 0;
    qint64 endTime = 0;
    framework::Json toJson() const;
};

struct GroupDataRequest {
    QList<qint64> userIds;
    QList<qint64> twinIds;
    qint64 product = 1;
    QList<qint64> jsonIds;
    qint64 startTime = 0;
    qint64 endTime = 0;
    framework::Json toJson() const;
};

struct DevicesHealthExportRequest {
    QList<qint64> userIds;
    qint64 startTime = 0;
    qint64 endTime = 0;
    QList<qint64> dataTypes;
    framework::Json toJson() const;
};

// A patient asked for; a missing id is sent as "".
struct PatientIndexNoPair {
    QString patIndex;
    QString patIdNo;
    framework::Json toJson() const;
};

// "pair" holds the list of patients; "format" is always null.
struct OraPatientsExportRequest {
    QList<PatientIndexNoPair> pair;
    qint64 startTime = 0;
    qint64 endTime = 0;
    QList<qint64> dataTypes;
    framework::Json toJson() const;
};

}  // namespace models
