#pragma once

#include <QString>
#include <optional>

#include "framework/data/sqlite/sqlite_row.h"

namespace framework {

// One stored biosignal acquisition session (a row of biosignal_v2). `status` 1: stored locally,
// 4: uploaded; `date` epoch ms; `code` the subject number.
struct LocalBiosignal {
    std::optional<qint64> id;
    std::optional<QString> uuid;
    std::optional<qint64> twinId;
    std::optional<qint64> dataId;
    std::optional<QString> code;
    std::optional<QString> path;
    std::optional<QString> title;
    std::optional<QString> merchant;
    std::optional<qint64> date;
    std::optional<qint64> status;

    static LocalBiosignal fromMap(const SqliteRow& row);

    // The session folder's last path segment up to its first "."; the current local time
    // "yyyyMMddHHmmss" when there is no path.
    QString sessionName() const;
    // "yyyy/MM/dd HH:mm" in local time, "/" without a date.
    QString dateStr() const;

    bool operator==(const LocalBiosignal&) const = default;
};

}  // namespace framework
