#include "models/clinical/clinical_records.h"

#include "framework/core/json/json_fields.h"
#include "framework/theme/theme_tokens.h"
#include "models/agent/agent_schema_convert.h"

namespace models {

namespace json = framework::json;
using framework::Json;

namespace {

constexpr auto kClinicalInquiryFields = json::fields<ClinicalInquiry>(
    "ClinicalInquiry", json::required("id", &ClinicalInquiry::id),
    json::required("text", &ClinicalInquiry::text),
    json::required("createTime", &ClinicalInquiry::createTime),
    json::field("type", &ClinicalInquiry::type), json::field("title", &ClinicalInquiry::title),
    json::field("tableName", &ClinicalInquiry::tableName),
    json::field("dateTime", &ClinicalInquiry::dateTime),
    json::field("recordTime", &ClinicalInquiry::recordTime),
    json::field("chatId", &ClinicalInquiry::chatId),
    json::field("authorId", &ClinicalInquiry::authorId),
    json::field("twinId", &ClinicalInquiry::twinId),
    json::field("startTime", &ClinicalInquiry::startTime),
    json::field("endTime", &ClinicalInquiry::endTime),
    json::field("clinicalId", &ClinicalInquiry::clinicalId),
    json::field("url", &ClinicalInquiry::url),
    json::field("originalText", &ClinicalInquiry::originalText),
    json::field("processedText", &ClinicalInquiry::processedText),
    json::field("note", &ClinicalInquiry::note), json::field("logs", &ClinicalInquiry::logs),
    json::field("clinicalName", &ClinicalInquiry::clinicalName),
    json::field("authorName", &ClinicalInquiry::authorName),
    json::required("duration", &ClinicalInquiry::duration),
    json::required("updateTime", &ClinicalInquiry::updateTime),
    json::field("detail", &ClinicalInquiry::detail));

// The keys up to "schemas"; "clinicalName" and "authorName" follow it.
constexpr auto kClinicalRecordFields = json::fields<ClinicalRecord>(
    "ClinicalRecord", json::required("id", &ClinicalRecord::id),
    json::required("text", &ClinicalRecord::text),
    json::required("createTime", &ClinicalRecord::createTime),
    json::field("type", &ClinicalRecord::type), json::field("title", &ClinicalRecord::title),
    json::field("tableName", &ClinicalRecord::tableName),
    json::field("dateTime", &ClinicalRecord::dateTime),
    json::field("recordTime", &ClinicalRecord::recordTime),
    json::field("chatId", &ClinicalRecord::chatId),
    json::field("startTime", &ClinicalRecord::startTime),
    json::field("endTime", &ClinicalRecord::endTime),
    json::field("authorId", &ClinicalRecord::authorId),
    json::field("clinicalId", &ClinicalRecord::clinicalId),
    json::field("content", &ClinicalRecord::content), json::field("model", &ClinicalRecord::model),
    json::required("scope", &ClinicalRecord::scope),
    json::required("updateTime", &ClinicalRecord::updateTime),
    json::field("outputSign", &ClinicalRecord::outputSign),
    json::field("detail", &ClinicalRecord::detail));

constexpr auto kClinicalRecordNames = json::fields<ClinicalRecord>(
    "ClinicalRecord", json::field("clinicalName", &ClinicalRecord::clinicalName),
    json::field("authorName", &ClinicalRecord::authorName));

// "authorId", else "author_id", else -1.
qint64 authorOf(const Json& j) {
    if (const auto id = json::optInt(j, "authorId")) return *id;
    return json::optInt(j, "author_id").value_or(-1);
}

Json schemasJson(const AgentSchemaMap& map) {
    Json out = Json::object();
    for (const auto& [key, list] : map.entries) {
        Json outputs = Json::array();
        for (const AgentSchema& schema : list) outputs.push_back(schema.toJson());
        out[std::to_string(key)] = std::move(outputs);
    }
    return out;
}

const Json& schemasValue(const Json& j) {
    static const Json kNone;
    const auto it = j.find("schemas");
    return it == j.end() ? kNone : *it;
}

}  // namespace

ClinicalInquiry ClinicalInquiry::fromJson(const Json& j) {
    ClinicalInquiry r;
    kClinicalInquiryFields.decodeInto(j, r);
    r.authorId = authorOf(j);
    r.schemas = convertToAgentSchemaMap(schemasValue(j));
    return r;
}

Json ClinicalInquiry::toJson() const {
    Json j = kClinicalInquiryFields.encode(*this);
    j["schemas"] = schemasJson(schemas);
    return j;
}

qsizetype ClinicalInquiry::length() const {
    if (originalText && !originalText->isEmpty()) return originalText->size();
    if (processedText && !processedText->isEmpty()) return processedText->size();
    return 0;
}

bool ClinicalInquiry::isNotEmpty() const {
    return (originalText && !originalText->isEmpty()) ||
           (processedText && !processedText->isEmpty());
}

QColor ClinicalInquiry::color() const { return framework::KitColors().purple; }

ClinicalRecord ClinicalRecord::fromJson(const Json& j) {
    ClinicalRecord r;
    kClinicalRecordFields.decodeInto(j, r);
    kClinicalRecordNames.decodeInto(j, r);
    r.authorId = authorOf(j);
    r.schemas = convertToAgentSchemaMap(schemasValue(j));
    return r;
}

Json ClinicalRecord::toJson() const {
    Json j = kClinicalRecordFields.encode(*this);
    j["schemas"] = schemasJson(schemas);
    const Json names = kClinicalRecordNames.encode(*this);
    for (const auto& [key, value] : names.items()) j[key] = value;
    return j;
}

QColor ClinicalRecord::color() const { return framework::KitColors().purple; }

}  // namespace models
