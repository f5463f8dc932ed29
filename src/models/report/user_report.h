#pragma once

#include <QList>
#include <QString>
#include <optional>

#include "framework/core/json/json.h"
#include "framework/models/user/user_data.h"
#include "models/messages/upload_stream_data.h"

namespace models {

// One generated report of a subject. Its body (`contents`), header (`extend`) and key-value
// pairs (`kvs`) stay JSON texts; consumers decode them. Type 102 holds a PsyReportData, 101 and
// 103 an HtpReport. Required: "id", "userId", "text", "createTime", "jsonId", "flowType".
struct UserReport : framework::UserData {
    UserReport();

    // The picture as sent; the base's `img` holds the same text, empty when absent.
    std::optional<QString> img;
    std::optional<QString> contents;
    std::optional<QString> extend;
    std::optional<QString> kvs;
    std::optional<qint64> status;
    std::optional<qint64> archiveId;
    std::optional<QString> archiveName;
    std::optional<QString> twinName;
    std::optional<QString> userName;

    static UserReport fromJson(const framework::Json& j);
    framework::Json toJson() const;

    QString createTimeStr() const;  // local "yyyy-MM-dd HH:mm"
    static constexpr qint64 kTableDataType = 3;
    qint64 tableDataType() const override { return kTableDataType; }
    bool operator==(const UserReport&) const = default;
};

// The personal header of a report; every key a text, absent reads empty.
struct ReportExtend {
    QString name;
    QString gender;
    QString age;
    QString nation;

    static ReportExtend fromJson(const framework::Json& j);
    framework::Json toJson() const;
    bool operator==(const ReportExtend&) const = default;
};

// The body of a house-tree-person drawing report. "data" is required; absent histories stay
// absent and are written as null.
struct HtpReport {
    UploadStreamData data;
    std::optional<QString> insight;
    std::optional<QList<QString>> insightHistory;
    std::optional<QString> feature;
    std::optional<QList<QString>> featureHistory;
    std::optional<QString> report;
    std::optional<QList<QString>> reportHistory;
    std::optional<QString> original;

    static HtpReport fromJson(const framework::Json& j);
    framework::Json toJson() const;
    bool operator==(const HtpReport&) const = default;
};

// Where a recorded psychophysiological session lies. "localPath" and "cloudPath" are required
// (empty when there is none).
struct PsyReportData {
    std::optional<qint64> researchId;
    std::optional<qint64> subjectId;
    std::optional<qint64> groupId;
    QString localPath;
    QString cloudPath;

    static PsyReportData fromJson(const framework::Json& j);
    framework::Json toJson() const;
    bool operator==(const PsyReportData&) const = default;
};

// Hands a finished psychophysiological report to the chat flow; written only.
struct PsyReportContent {
    qint64 userId = -1;
    PsyReportData reportData;

    framework::Json toJson() const;
};

}  // namespace models
