#include "client/data/export/export_writers.h"

#include <QStringList>

#include "client/stores/export_row_cells.h"

namespace client {

namespace {

using framework::Json;

// Counts rows over every table and reports every 1,000 of them.
class RowProgress {
public:
    RowProgress(qint64 total, const ExportWriteProgress& report) : _total(total), _report(report) {}
    void step() {
        ++_done;
        if (_report && _done % 1000 == 0 && _total > 0) _report(double(_done) / double(_total));
    }
    void finish() {
        if (_report && (_done == 0 || _done % 1000 != 0)) _report(1.0);
    }
    qint64 done() const { return _done; }

private:
    qint64 _total;
    qint64 _done = 0;
    const ExportWriteProgress& _report;
};

qint64 totalRows(const WideTable& table) {
    return std::visit(
        [](const auto& t) -> qint64 {
            using T = std::decay_t<decltype(t)>;
            if constexpr (std::is_same_v<T, models::CohortMultiSheetData>) {
                return t.totalRecords();
            } else {
                return t.rows.size();
            }
        },
        table);
}

void appendCsvLine(QString& out, const QStringList& fields) {
    out += fields.join(QLatin1Char(','));
    out += QStringLiteral("\r\n");
}

template <class Row>
void appendCsvTable(QString& out, const QList<models::ExportColumn>& columns,
                    const QList<Row>& rows, RowProgress& progress) {
    QStringList fields;
    fields.reserve(columns.size());
    for (const auto& column : columns) fields.append(csvField(column.displayName, true));
    appendCsvLine(out, fields);
    for (const Row& row : rows) {
        fields.clear();
        for (const auto& column : columns) {
            const auto it = row.values.constFind(column.key);
            if (it == row.values.constEnd()) {
                fields.append(QString());
                continue;
            }
            fields.append(csvField(exportCellText(*it), it->is_string()));
        }
        appendCsvLine(out, fields);
        progress.step();
    }
}

Json columnsJson(const QList<models::ExportColumn>& columns) {
    Json out = Json::array();
    for (const auto& column : columns) {
        out.push_back({{"key", column.key},
                       {"displayName", column.displayName},
                       {"category", column.category}});
    }
    return out;
}

Json timeSeriesJson(const models::SubjectTimeSeriesTable& table, RowProgress& progress) {
    Json out = table.toJson();
    out["columns"] = columnsJson(table.columns);
    for (qsizetype i = 0; i < table.rows.size(); ++i) progress.step();
    return out;
}

}  // namespace

QString csvField(const QString& text, bool isText) {
    QString field = text;
    if (isText && !field.isEmpty()) {
        const QChar first = field.front();
        if (first == QLatin1Char('=') || first == QLatin1Char('+') || first == QLatin1Char('-') ||
            first == QLatin1Char('@') || first == QLatin1Char('\t') || first == QLatin1Char('\r')) {
            field.prepend(QLatin1Char('\''));
        }
    }
    if (field.contains(QLatin1Char(',')) || field.contains(QLatin1Char('"')) ||
        field.contains(QLatin1Char('\r')) || field.contains(QLatin1Char('\n'))) {
        field.replace(QLatin1String("\""), QLatin1String("\"\""));
        return QLatin1Char('"') + field + QLatin1Char('"');
    }
    return field;
}

double exportColumnWidth(const QString& category) {
    static const QHash<QString, double> widths = {
        {QStringLiteral("base"), 18},           {QStringLiteral("demographic"), 14},
        {QStringLiteral("stats"), 10},          {QStringLiteral("quiz_name"), 24},
        {QStringLiteral("quiz_dimension"), 14}, {QStringLiteral("quiz"), 12},
        {QStringLiteral("quiz_timestamp"), 18}, {QStringLiteral("form"), 16},
        {QStringLiteral("form_timestamp"), 18}, {QStringLiteral("device_health"), 16},
        {QStringLiteral("patient"), 20},
    };
    return widths.value(category, 15);
}

EncodedExport encodeExportCsv(const WideTable& table, const ExportWriteProgress& report) {
    RowProgress progress(totalRows(table), report);
    QString text;
    std::visit(
        [&](const auto& t) {
            using T = std::decay_t<decltype(t)>;
            if constexpr (std::is_same_v<T, models::CohortMultiSheetData>) {
                for (qsizetype i = 0; i < t.subjectTables.size(); ++i) {
                    if (i > 0) text += QStringLiteral("\r\n");
                    appendCsvTable(text, t.subjectTables[i].columns, t.subjectTables[i].rows,
                                   progress);
                }
            } else {
                appendCsvTable(text, t.columns, t.rows, progress);
            }
        },
        table);
    progress.finish();
    return {QByteArray("\xEF\xBB\xBF") + text.toUtf8(), progress.done()};
}

EncodedExport encodeExportJson(const WideTable& table, const ExportWriteProgress& report) {
    RowProgress progress(totalRows(table), report);
    Json out = std::visit(
        [&](const auto& t) -> Json {
            using T = std::decay_t<decltype(t)>;
            if constexpr (std::is_same_v<T, models::CohortMultiSheetData>) {
                Json j = t.toJson();
                Json sheets = Json::array();
                for (const auto& sheet : t.subjectTables) {
                    sheets.push_back(timeSeriesJson(sheet, progress));
                }
                j["subjectTables"] = std::move(sheets);
                return j;
            } else if constexpr (std::is_same_v<T, models::SubjectTimeSeriesTable>) {
                return timeSeriesJson(t, progress);
            } else {
                Json j = t.toJson();
                j["columns"] = columnsJson(t.columns);
                for (qsizetype i = 0; i < t.rows.size(); ++i) progress.step();
                return j;
            }
        },
        table);
    progress.finish();
    return {framework::json::dumpUtf8(out), progress.done()};
}

}  // namespace client
