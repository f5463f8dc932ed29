#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QVariantMap>
#include <optional>

#include "models/user/import_user.h"

namespace widgets {

// The files of the account import: reading the chosen CSV, the template and the failed rows.
// Pure and reentrant.
struct UserImportCsv {
    // A chosen file above this size is refused before it is read.
    static constexpr qint64 kMaxFileBytes = qint64(10) << 20;

    // Strict UTF-8, else GBK; none when neither reads the bytes.
    static std::optional<QString> decode(const QByteArray& bytes);

    struct Rows {
        QList<QVariantMap> rows;       // column name -> trimmed cell, per data line
        std::optional<QString> error;  // the toast that ends the reading
    };
    // The header (a leading U+FEFF dropped) names the columns and must hold "手机号"; every
    // later non-blank line is split at each "," (no quoting) into the header's columns, extra
    // cells dropped, missing ones absent.
    static Rows parse(const QString& text);

    // The template: a byte-order mark, the header and two sample rows with `samplePassword`.
    static QByteArray templateFile(const QString& samplePassword);
    // A byte-order mark, "行号,手机号,昵称,失败原因" and one line per failed result. A field
    // holding a comma, quote or line break is quoted, and one that a spreadsheet would run as a
    // formula (starting with = + - @, a tab or a carriage return) is prefixed with "'".
    static QByteArray failedRowsFile(const QList<models::ImportUserResult>& results);
    // One field as failedRowsFile writes it.
    static QString csvField(const QString& text);
};

}  // namespace widgets
