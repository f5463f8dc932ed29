#include "client/data/export/export_writers.h"

#include <QFile>
#include <QSet>
#include <QStringList>

#include "client/data/export/export_logging.h"
#include "client/stores/export_row_cells.h"
#include "framework/platform/workbook/workbook_stream_writer.h"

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

Json wideColumnsJson(const QList<models::ExportColumn>& columns) {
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
    out["columns"] = wideColumnsJson(table.columns);
    for (qsizetype i = 0; i < table.rows.size(); ++i) progress.step();
    return out;
}

constexpr int kMaxSheetColumns = 16384;
constexpr int kMaxSheetName = 31;

framework::WorkbookCell workbookCell(const Json& value) {
    switch (value.type()) {
        case Json::value_t::null:
        case Json::value_t::discarded:
            return {};
        case Json::value_t::boolean:
            return value.get<bool>();
        case Json::value_t::number_integer:
            return qint64(value.get<qint64>());
        case Json::value_t::number_unsigned:
            return double(value.get<quint64>());
        case Json::value_t::number_float:
            return value.get<double>();
        case Json::value_t::string:
            return QString::fromStdString(value.get_ref<const std::string&>());
        default:
            return framework::json::dump(value);
    }
}

// A sheet name a workbook accepts, unique within the workbook.
QString sheetName(const QString& wanted, qint64 id, QSet<QString>& used) {
    QString name = wanted;
    for (const QChar bad : {u'[', u']', u':', u'*', u'?', u'/', u'\\'}) name.replace(bad, u'_');
    name = name.trimmed().left(kMaxSheetName);
    if (name.isEmpty() || name.startsWith(QLatin1Char('\'')))
        name = QStringLiteral("被试%1").arg(id);
    QString unique = name;
    for (int n = 2; used.contains(unique.toLower()); ++n) {
        const QString suffix = QStringLiteral("_%1").arg(n);
        unique = name.left(kMaxSheetName - suffix.size()) + suffix;
    }
    used.insert(unique.toLower());
    return unique;
}

template <class Row>
void appendSheet(framework::WorkbookStreamWriter& writer, const QString& name,
                 const QList<models::ExportColumn>& allColumns, const QList<Row>& rows,
                 RowProgress& progress) {
    QList<models::ExportColumn> columns = allColumns;
    if (columns.size() > kMaxSheetColumns) {
        qCWarning(lcExport).noquote()
            << QStringLiteral("⚠️ 列数 %1 超过表格上限 %2，只写入前 %2 列")
                   .arg(columns.size())
                   .arg(kMaxSheetColumns);
        columns = columns.mid(0, kMaxSheetColumns);
    }
    writer.addSheet(name);
    for (int c = 0; c < columns.size(); ++c) {
        writer.setColumnWidth(c, exportColumnWidth(columns[c].category));
    }
    framework::WorkbookRow cells;
    cells.reserve(columns.size());
    for (const auto& column : columns) cells.append(column.displayName);
    writer.appendRow(cells);
    for (const Row& row : rows) {
        cells.clear();
        for (const auto& column : columns) {
            const auto it = row.values.constFind(column.key);
            cells.append(it == row.values.constEnd() ? framework::WorkbookCell()
                                                     : workbookCell(*it));
        }
        writer.appendRow(cells);
        progress.step();
    }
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

EncodedExport encodeExportXlsx(const WideTable& table, const ExportWriteProgress& report) {
    RowProgress progress(totalRows(table), report);
    framework::WorkbookStreamWriter writer;
    QSet<QString> used;
    std::visit(
        [&](const auto& t) {
            using T = std::decay_t<decltype(t)>;
            if constexpr (std::is_same_v<T, models::CohortMultiSheetData>) {
                for (const auto& sheet : t.subjectTables) {
                    appendSheet(writer, sheetName(sheet.subjectNickname, sheet.subjectId, used),
                                sheet.columns, sheet.rows, progress);
                }
                if (t.subjectTables.isEmpty()) writer.addSheet(QStringLiteral("Sheet1"));
            } else if constexpr (std::is_same_v<T, models::SubjectTimeSeriesTable>) {
                appendSheet(writer, sheetName(t.subjectNickname, t.subjectId, used), t.columns,
                            t.rows, progress);
            } else {
                appendSheet(writer, QStringLiteral("小组快照"), t.columns, t.rows, progress);
            }
        },
        table);
    QFile file(writer.finish());
    if (!file.open(QIODevice::ReadOnly)) {
        throw framework::WorkbookError("cannot read the written workbook back");
    }
    EncodedExport out{file.readAll(), progress.done()};
    progress.finish();
    return out;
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
                j["columns"] = wideColumnsJson(t.columns);
                for (qsizetype i = 0; i < t.rows.size(); ++i) progress.step();
                return j;
            }
        },
        table);
    progress.finish();
    return {framework::json::dumpUtf8(out), progress.done()};
}

}  // namespace client
