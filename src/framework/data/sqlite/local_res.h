#pragma once

#include <QString>
#include <optional>

#include "framework/data/sqlite/sqlite_row.h"

namespace framework {

// One local resource file (a picture or a recording) waiting for upload (a row of res_v1).
struct LocalRes {
    std::optional<qint64> id;
    std::optional<qint64> objectId;
    std::optional<qint64> dataId;
    std::optional<QString> path;
    std::optional<QString> title;
    std::optional<QString> content;
    std::optional<qint64> type;
    std::optional<qint64> stat;
    std::optional<qint64> size;
    std::optional<qint64> date;
    std::optional<qint64> status;

    static LocalRes fromMap(const SqliteRow& row);

    bool operator==(const LocalRes&) const = default;
};

}  // namespace framework
