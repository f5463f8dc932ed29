#include "client/data/export/export_json_writer.h"

namespace client {

namespace {

using framework::Json;

std::string isoLocal(const QDateTime& time) {
    return time.toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss.zzz")).toStdString();
}

Json columnsJson(const QList<models::ExportColumn>& columns) {
    Json out = Json::array();
    for (const models::ExportColumn& c : columns) {
        Json column = Json::object();
        column["key"] = c.key.toStdString();
        column["displayName"] = c.displayName.toStdString();
        column["category"] = c.category.toStdString();
        out.push_back(std::move(column));
    }
    return out;
}

Json valuesJson(const models::ExportValues& values) {
    Json out = Json::object();
    for (auto it = values.constBegin(); it != values.constEnd(); ++it) {
        out[it.key().toStdString()] = it.value();
    }
    return out;
}

QByteArray dump(const Json& document) {
    // Invalid UTF-8 in a text becomes U+FFFD instead of failing the whole file.
    return QByteArray::fromStdString(document.dump(2, ' ', false, Json::error_handler_t::replace));
}

}  // namespace

QByteArray ExportJsonWriter::encode(const models::SubjectTimeSeriesTable& table) {
    Json document = Json::object();
    document["subjectId"] = table.subjectId;
    document["subjectNickname"] = table.subjectNickname.toStdString();
    document["generatedAt"] = isoLocal(table.generatedAt);
    document["columns"] = columnsJson(table.columns);
    Json rows = Json::array();
    for (const models::TimeSeriesRow& row : table.rows) {
        Json r = Json::object();
        r["timestamp"] = isoLocal(row.timestamp);
        r["values"] = valuesJson(row.values);
        rows.push_back(std::move(r));
    }
    document["rows"] = std::move(rows);
    return dump(document);
}

QByteArray ExportJsonWriter::encode(const models::CohortWideSnapshotTable& table) {
    Json document = Json::object();
    Json ids = Json::array();
    for (const qint64 id : table.subjectIds) ids.push_back(id);
    document["subjectIds"] = std::move(ids);
    document["generatedAt"] = isoLocal(table.generatedAt);
    document["columns"] = columnsJson(table.columns);
    Json rows = Json::array();
    for (const models::CohortSnapshotRow& row : table.rows) {
        Json r = Json::object();
        r["subjectId"] = row.subjectId;
        r["nickname"] = row.nickname.toStdString();
        r["values"] = valuesJson(row.values);
        rows.push_back(std::move(r));
    }
    document["rows"] = std::move(rows);
    return dump(document);
}

}  // namespace client
