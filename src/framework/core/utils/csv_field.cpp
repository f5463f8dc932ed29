#include "framework/core/utils/csv_field.h"

namespace framework {

QString csvQuoted(const QString& text, CsvQuoting quoting) {
    const bool quoted = text.contains(u',') || text.contains(u'"') || text.contains(u'\n') ||
                        (quoting == CsvQuoting::LineBreaks && text.contains(u'\r'));
    if (!quoted) return text;
    QString out;
    out.reserve(text.size() + 2);
    out += u'"';
    for (const QChar c : text) {
        if (c == u'"') out += u'"';
        out += c;
    }
    out += u'"';
    return out;
}

QList<QStringList> readCsvRows(QStringView text) {
    QList<QStringList> rows;
    if (text.isEmpty()) return rows;
    QStringList row;
    QString cell;
    bool inQuotes = false;
    bool cellStart = true;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text[i];
        if (inQuotes) {
            if (c != u'"') {
                cell += c;
            } else if (i + 1 < n && text[i + 1] == u'"') {
                cell += u'"';
                ++i;
            } else {
                inQuotes = false;
            }
            continue;
        }
        if (c == u'"' && cellStart) {
            inQuotes = true;
            cellStart = false;
        } else if (c == u',') {
            row.append(cell);
            cell.clear();
            cellStart = true;
        } else if (c == u'\n') {
            row.append(cell);
            rows.append(row);
            row.clear();
            cell.clear();
            cellStart = true;
        } else {
            cell += c;
            cellStart = false;
        }
    }
    if (!(text.back() == u'\n' && !inQuotes)) {
        row.append(cell);
        rows.append(row);
    }
    return rows;
}

}  // namespace framework
