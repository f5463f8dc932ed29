#include "client/data/export/export_xlsx_writer.h"

#include <QDateTime>
#include <QLoggingCategory>
#include <cmath>

#include "client/data/export/export_utils.h"
#include "framework/platform/workbook/workbook_stream_writer.h"
#include "framework/platform/workbook/workbook_style.h"

Q_LOGGING_CATEGORY(lcExportWriter, "client.export")

namespace client {

namespace {

QString stamp(const QDateTime& time) {
    return time.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

const framework::WorkbookStyle kHeader{.bold = true, .fontSize = 12, .centred = true};
const framework::WorkbookStyle kLabel{.bold = true, .fontSize = 11};
const framework::WorkbookStyle kPlain{.fontSize = 11};
const framework::WorkbookStyle kTitle{.bold = true, .fontSize = 14};

// Whole reals within a double's exact integers are written as integers.
framework::WorkbookCell realCell(double x) {
    if (std::isfinite(x) && x == std::trunc(x) && std::fabs(x) < 9007199254740992.0) {
        return framework::WorkbookCell(qint64(x));
    }
    return framework::WorkbookCell(x);
}

}  // namespace

ExportXlsxWriter::ExportXlsxWriter()
    : _writer(std::make_unique<framework::WorkbookStreamWriter>()) {}

ExportXlsxWriter::~ExportXlsxWriter() = default;

framework::WorkbookCell ExportXlsxWriter::cellOf(const QVariant& value) {
    switch (value.typeId()) {
        case QMetaType::UnknownType:
            return {};
        case QMetaType::Bool:
            return framework::WorkbookCell(value.toBool());
        case QMetaType::Int:
        case QMetaType::LongLong:
        case QMetaType::UInt:
            return framework::WorkbookCell(value.toLongLong());
        case QMetaType::ULongLong:
            return framework::WorkbookCell(value.toDouble());
        case QMetaType::Double:
        case QMetaType::Float:
            return realCell(value.toDouble());
        case QMetaType::QDateTime:
            return framework::WorkbookCell(value.toDateTime());
        default: {
            const QString text = value.toString();
            return text.isEmpty() ? framework::WorkbookCell() : framework::WorkbookCell(text);
        }
    }
}

framework::WorkbookCell ExportXlsxWriter::cellOf(const framework::Json& value) {
    using framework::Json;
    switch (value.type()) {
        case Json::value_t::null:
        case Json::value_t::discarded:
            return {};
        case Json::value_t::boolean:
            return framework::WorkbookCell(value.get<bool>());
        case Json::value_t::number_integer:
            return framework::WorkbookCell(qint64(value.get<qint64>()));
        case Json::value_t::number_unsigned:
            return framework::WorkbookCell(double(value.get<quint64>()));
        case Json::value_t::number_float:
            return realCell(value.get<double>());
        case Json::value_t::string: {
            const std::string& text = value.get_ref<const std::string&>();
            if (text.empty()) return {};
            return framework::WorkbookCell(framework::json::utf8Text(text));
        }
        default:
            return framework::WorkbookCell(framework::json::dump(value));
    }
}

double ExportXlsxWriter::columnWidth(const QString& category) {
    if (category == QLatin1String("base")) return 12;
    if (category == QLatin1String("health")) return 10;
    if (category == QLatin1String("questionnaire")) return 25;
    if (category == QLatin1String("timestamp")) return 18;
    return 15;
}

QString ExportXlsxWriter::uniqueSheetName(const QString& name) {
    const QString clean = ExportUtils::sanitizeSheetName(name);
    QString chosen = clean;
    for (int n = 2; _names.contains(chosen.toLower()); ++n) {
        chosen = ExportUtils::cutAtCodePoint(clean, 28) + QStringLiteral("~%1").arg(n);
    }
    _names.insert(chosen.toLower());
    return chosen;
}

template <class Row>
void ExportXlsxWriter::writeSheet(const QString& name, const QList<models::ExportColumn>& columns,
                                  const QList<Row>& rows) {
    _writer->addSheet(uniqueSheetName(name));
    for (int i = 0; i < columns.size(); ++i)
        _writer->setColumnWidth(i, columnWidth(columns[i].category));
    framework::WorkbookRow cells;
    cells.reserve(columns.size());
    for (const models::ExportColumn& column : columns) cells.append(column.displayName);
    _writer->appendRow(cells, kHeader);
    const models::ExportKeyLayout layout(columns);
    std::vector<const framework::Json*> rowCells;
    for (const Row& row : rows) {
        row.values.cellsBySlot(layout, rowCells);
        for (qsizetype i = 0; i < columns.size(); ++i) {
            const framework::Json* cell = rowCells[size_t(layout.slotOfColumn(i))];
            if (cell) writeCell(int(i), *cell);
        }
        _writer->endRow();
    }
    qCDebug(lcExportWriter).noquote() << QStringLiteral("  ✅ 写入完成 %1 行").arg(rows.size() + 1);
}

void ExportXlsxWriter::writeCell(int column, const framework::Json& value) {
    if (!value.is_string()) {
        _writer->writeCell(column, cellOf(value));
        return;
    }
    const std::string& utf8 = value.get_ref<const std::string&>();
    if (!utf8.empty()) _writer->writeUtf8(column, utf8.c_str());
}

qint64 ExportXlsxWriter::cutCells() const { return _writer->cutCells(); }

QString ExportXlsxWriter::writeTimeSeries(const models::SubjectTimeSeriesTable& table) {
    qCDebug(lcExportWriter).noquote() << QStringLiteral("💾 导出 Excel: %1 列, %2 行")
                                             .arg(table.columns.size())
                                             .arg(table.rows.size());
    writeSheet(QStringLiteral("个人时序数据"), table.columns, table.rows);
    return _writer->finish();
}

QString ExportXlsxWriter::writeSnapshot(const models::CohortWideSnapshotTable& table) {
    writeSheet(QStringLiteral("小组快照"), table.columns, table.rows);
    _writer->addSheet(uniqueSheetName(QStringLiteral("元数据")));
    const QList<std::pair<QString, QString>> entries{
        {QStringLiteral("生成时间"), stamp(table.generatedAt)},
        {QStringLiteral("被试人数"), QString::number(table.subjectIds.size())},
        {QStringLiteral("数据类型数量"), QString::number(table.dataTypes.size())},
        {QStringLiteral("总列数"), QString::number(table.columns.size())},
        {QStringLiteral("总行数"), QString::number(table.rows.size())}};
    for (const auto& [label, value] : entries) {
        _writer->appendRow({label, value}, QList<framework::WorkbookStyle>{kLabel, kPlain});
    }
    return _writer->finish();
}

QString ExportXlsxWriter::writeMultiSheet(const models::CohortMultiSheetData& data,
                                          const Progress& progress) {
    const qsizetype n = data.subjectTables.size();
    for (qsizetype i = 0; i < n; ++i) {
        const models::SubjectTimeSeriesTable& table = data.subjectTables[i];
        writeSheet(table.subjectNickname + u'_' + QString::number(table.subjectId), table.columns,
                   table.rows);
        if (progress) progress(double(i + 1) / double(n) * 0.9);
    }
    _writer->addSheet(uniqueSheetName(QStringLiteral("汇总")));
    _writer->appendRow({QStringLiteral("小组数据汇总报告")}, kTitle);
    _writer->appendRow({});
    _writer->appendRow({QStringLiteral("生成时间:"), stamp(data.generatedAt)}, kPlain);
    _writer->appendRow({QStringLiteral("被试人数:"), QString::number(data.subjectIds.size())},
                       kPlain);
    _writer->appendRow({QStringLiteral("总记录数:"), QString::number(data.totalRecords())}, kPlain);
    _writer->appendRow({});
    _writer->appendRow({QStringLiteral("被试列表")}, kTitle);
    for (qsizetype k = 0; k < n; ++k) {
        const models::SubjectTimeSeriesTable& table = data.subjectTables[k];
        _writer->appendRow({QStringLiteral("%1. %2").arg(k + 1).arg(table.subjectNickname),
                            QStringLiteral("%1 条记录").arg(table.rows.size())},
                           kPlain);
    }
    return _writer->finish();
}

}  // namespace client
