#include "velmora/services/harness_install_inspection.h"

#include <algorithm>

namespace velmora {

namespace {

using framework::Json;

std::optional<QString> nonEmptyInspectionText(const Json& json, const char* key) {
    const Json value = json.value(key, Json());
    if (!value.is_string()) return std::nullopt;
    const QString text = framework::json::utf8Text(value.get<std::string>());
    if (text.isEmpty()) return std::nullopt;
    return text;
}

qint64 countIn(const Json& json, const char* key) {
    const Json value = json.value(key, Json());
    if (value.is_number_integer()) return value.get<qint64>();
    if (value.is_string()) {
        bool ok = false;
        const qint64 parsed = QString::fromStdString(value.get<std::string>()).toLongLong(&ok);
        if (ok) return parsed;
    }
    return 0;
}

Json nullable(const std::optional<QString>& text) { return text ? Json(*text) : Json(nullptr); }

}  // namespace

HarnessSyncStatusRecord HarnessSyncStatusRecord::fromJson(const Json& json) {
    HarnessSyncStatusRecord record;
    if (!json.is_object()) return record;
    record.operationId = nonEmptyInspectionText(json, "operationId").value_or(QString());
    record.notModified = json.value("notModified", Json()) == Json(true);
    record.manifestVersion = nonEmptyInspectionText(json, "manifestVersion");
    record.installed = countIn(json, "installed");
    record.skipped = countIn(json, "skipped");
    record.failed = countIn(json, "failed");
    record.result = nonEmptyInspectionText(json, "result").value_or(QStringLiteral("UNKNOWN"));
    record.errorCode = nonEmptyInspectionText(json, "errorCode");
    record.errorMessage = nonEmptyInspectionText(json, "errorMessage");
    const std::optional<QString> updatedAt = nonEmptyInspectionText(json, "updatedAt");
    record.updatedAt =
        updatedAt ? QDateTime::fromString(*updatedAt, Qt::ISODateWithMs) : QDateTime();
    if (!record.updatedAt.isValid()) record.updatedAt = QDateTime::fromMSecsSinceEpoch(0);
    return record;
}

Json HarnessSyncStatusRecord::toJson() const {
    return Json{{"operationId", operationId},
                {"notModified", notModified},
                {"manifestVersion", nullable(manifestVersion)},
                {"installed", installed},
                {"skipped", skipped},
                {"failed", failed},
                {"result", result},
                {"errorCode", nullable(errorCode)},
                {"errorMessage", nullable(errorMessage)},
                {"updatedAt", updatedAt.toString(Qt::ISODateWithMs)}};
}

int HarnessMurnInstallSnapshot::countOf(
    std::initializer_list<HarnessPackageInstallStatus> statuses) const {
    int count = 0;
    for (const auto* list : {&plugins, &skills, &scenarios}) {
        count += int(std::count_if(list->begin(), list->end(), [&](const auto& snapshot) {
            return std::find(statuses.begin(), statuses.end(), snapshot.status) != statuses.end();
        }));
    }
    return count;
}

int HarnessMurnInstallSnapshot::installedCount() const {
    return countOf({HarnessPackageInstallStatus::installed});
}
int HarnessMurnInstallSnapshot::staleCount() const {
    return countOf({HarnessPackageInstallStatus::stale});
}
int HarnessMurnInstallSnapshot::pendingCount() const {
    return countOf({HarnessPackageInstallStatus::pending});
}
int HarnessMurnInstallSnapshot::skippedCount() const {
    return countOf({HarnessPackageInstallStatus::skipped, HarnessPackageInstallStatus::disabled,
                    HarnessPackageInstallStatus::noUrl});
}
int HarnessMurnInstallSnapshot::orphanedCount() const {
    return countOf({HarnessPackageInstallStatus::orphaned});
}
int HarnessMurnInstallSnapshot::errorCount() const {
    return countOf({HarnessPackageInstallStatus::error});
}

}  // namespace velmora
