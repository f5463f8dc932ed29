#include "models/export/wide_tables.h"

#include "models/models_logging.h"

namespace models {

using framework::Json;

namespace {

QString isoText(const QDateTime& t) { return t.toString(Qt::ISODateWithMs); }

QVariant excelCell(const Json& value) {
    switch (value.type()) {
        case Json::value_t::null:
        case Json::value_t::discarded:
            return QString();
        case Json::value_t::boolean:
            return value.get<bool>();
        case Json::value_t::number_integer:
            return qint64(value.get<qint64>());
        case Json::value_t::number_unsigned:
            return quint64(value.get<quint64>());
        case Json::value_t::number_float:
            return value.get<double>();
        case Json::value_t::string:
            return framework::json::utf8Text(value.get_ref<const std::string&>());
        default:
            return framework::json::dump(value);
    }
}

Json valuesJson(const ExportValues& values) {
    Json j = Json::object();
    for (auto it = values.constBegin(); it != values.constEnd(); ++it) {
        j[it.key().toStdString()] = it.value();
    }
    return j;
}

Json idsJson(const QList<qint64>& ids) {
    Json j = Json::array();
    for (qint64 id : ids) j.push_back(id);
    return j;
}

}  // namespace

QList<QVariant> excelRowOf(const QList<ExportColumn>& columns, const ExportValues& values) {
    QList<QVariant> cells;
    cells.reserve(columns.size());
    for (qsizetype i = 0; i < columns.size(); ++i) {
        const Json* cell = values.cellOfColumn(columns, i);
        cells.append(cell ? excelCell(*cell) : QVariant(QString()));
    }
    return cells;
}

namespace {

template <class Row>
ExcelRows excelRows(const QList<ExportColumn>& columns, const QList<Row>& rows) {
    ExcelRows out;
    out.reserve(rows.size() + 1);
    QList<QVariant> header;
    header.reserve(columns.size());
    for (const ExportColumn& c : columns) header.append(c.displayName);
    qCDebug(lcResearch).noquote() << "    📋 toExcelRows: " + QString::number(columns.size()) +
                                         " 列 -> " + QString::number(header.size()) + " 表头";
    out.append(std::move(header));
    for (const Row& row : rows) out.append(excelRowOf(columns, row.values));
    qCDebug(lcResearch).noquote() << "    ✅ toExcelRows: " + QString::number(out.size()) +
                                         " 行 (包含表头)";
    return out;
}

}  // namespace

Json TimeSeriesRow::toJson() const {
    Json j = Json::object();
    j["timestamp"] = isoText(timestamp);
    j["values"] = valuesJson(values);
    return j;
}

ExcelRows SubjectTimeSeriesTable::toExcelRows() const { return excelRows(columns, rows); }

Json SubjectTimeSeriesTable::toJson() const {
    Json j = Json::object();
    j["subjectId"] = subjectId;
    j["subjectNickname"] = subjectNickname;
    j["rows"] = Json::array();
    for (const TimeSeriesRow& r : rows) j["rows"].push_back(r.toJson());
    j["generatedAt"] = isoText(generatedAt);
    return j;
}

Json CohortSnapshotRow::toJson() const {
    Json j = Json::object();
    j["subjectId"] = subjectId;
    j["nickname"] = nickname;
    j["values"] = valuesJson(values);
    return j;
}

ExcelRows CohortWideSnapshotTable::toExcelRows() const { return excelRows(columns, rows); }

Json CohortWideSnapshotTable::toJson() const {
    Json j = Json::object();
    j["subjectIds"] = idsJson(subjectIds);
    j["dataTypes"] = idsJson(dataTypes);
    j["rows"] = Json::array();
    for (const CohortSnapshotRow& r : rows) j["rows"].push_back(r.toJson());
    j["generatedAt"] = isoText(generatedAt);
    return j;
}

qint64 CohortMultiSheetData::totalRecords() const {
    qint64 total = 0;
    for (const SubjectTimeSeriesTable& t : subjectTables) total += t.rows.size();
    return total;
}

Json CohortMultiSheetData::toJson() const {
    Json j = Json::object();
    j["subjectIds"] = idsJson(subjectIds);
    j["dataTypes"] = idsJson(dataTypes);
    j["subjectTables"] = Json::array();
    for (const SubjectTimeSeriesTable& t : subjectTables) j["subjectTables"].push_back(t.toJson());
    j["generatedAt"] = isoText(generatedAt);
    return j;
}

}  // namespace models
