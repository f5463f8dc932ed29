#pragma once

#include <QString>
#include <optional>

namespace SQLite {
class Statement;
}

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

    // The columns a select names, in the order fromStatement reads them.
    static constexpr const char* kColumns =
        "id, uuid, twinId, dataId, code, path, title, merchant, date, status";
    // The statement's current row, selected with kColumns: read by position, as a long list
    // is read. A NULL gives nullopt; a value of another storage class throws RowTypeError.
    static LocalBiosignal fromStatement(const SQLite::Statement& statement);

    // The session folder's last path segment up to its first "."; the current local time
    // "yyyyMMddHHmmss" when there is no path.
    QString sessionName() const;
    // "yyyy/MM/dd HH:mm" in local time, "/" without a date.
    QString dateStr() const;

    bool operator==(const LocalBiosignal&) const = default;
};

}  // namespace framework
