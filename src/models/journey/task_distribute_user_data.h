#pragma once

#include <QColor>
#include <QString>
#include <optional>

#include "framework/core/json/json.h"
#include "framework/models/user/user_data.h"

namespace models {

// A task issued to a subject, among the subject's data records. Its label is its text; teal when
// it has a target (above 0), grey otherwise. `tableName` stays "unknown" whatever the record said.
struct TaskDistributeUserData : framework::UserData {
    qint64 targetId = -1;
    qint64 nodeId = 0;
    qint64 nodeType = 0;
    std::optional<qint64> tableType;
    qint64 modeType = 0;
    std::optional<qint64> contentType;
    std::optional<qint64> tmpId;
    std::optional<QString> intro;
    std::optional<qint64> minutes;

    QString label() const override { return text; }
    QColor color() const override;

    static TaskDistributeUserData fromJson(const framework::Json& j);
    framework::Json toJson() const;
};

}  // namespace models
