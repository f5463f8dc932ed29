#include "models/export/export_metadata.h"

#include "framework/core/json/json_fields.h"

namespace models {

namespace json = framework::json;

namespace {

constexpr auto kExportQuestionFields = json::fields<ExportQuizQuestion>(
    "ExportQuizQuestion", json::required("nodeId", &ExportQuizQuestion::nodeId),
    json::required("text", &ExportQuizQuestion::text));

constexpr auto kFormMetadataFields =
    json::fields<FormMetadata>("FormMetadata", json::required("jsonId", &FormMetadata::jsonId),
                               json::required("text", &FormMetadata::text),
                               json::required("categories", &FormMetadata::categories));

constexpr auto kDimSettleBaseItemDataFields = json::fields<DimSettleBaseItemData>(
    "DimSettleBaseItemData", json::required("dimId", &DimSettleBaseItemData::dimId),
    json::required("text", &DimSettleBaseItemData::text));

constexpr auto kQuizMetadataFields =
    json::fields<QuizMetadata>("QuizMetadata", json::required("jsonId", &QuizMetadata::jsonId),
                               json::required("text", &QuizMetadata::text),
                               json::required("quizList", &QuizMetadata::quizList),
                               json::required("dimList", &QuizMetadata::dimList));

constexpr auto kDataTypeMetadataFields = json::fields<DataTypeMetadataVO>(
    "DataTypeMetadataVO", json::required("type", &DataTypeMetadataVO::type),
    json::required("name", &DataTypeMetadataVO::name),
    json::required("headers", &DataTypeMetadataVO::headers));

}  // namespace

ExportQuizQuestion ExportQuizQuestion::fromJson(const framework::Json& j) {
    return kExportQuestionFields.decode(j);
}
framework::Json ExportQuizQuestion::toJson() const { return kExportQuestionFields.encode(*this); }

FormMetadata FormMetadata::fromJson(const framework::Json& j) {
    return kFormMetadataFields.decode(j);
}
framework::Json FormMetadata::toJson() const { return kFormMetadataFields.encode(*this); }

DimSettleBaseItemData DimSettleBaseItemData::fromJson(const framework::Json& j) {
    return kDimSettleBaseItemDataFields.decode(j);
}
framework::Json DimSettleBaseItemData::toJson() const {
    return kDimSettleBaseItemDataFields.encode(*this);
}

QuizMetadata QuizMetadata::fromJson(const framework::Json& j) {
    return kQuizMetadataFields.decode(j);
}
framework::Json QuizMetadata::toJson() const { return kQuizMetadataFields.encode(*this); }

DataTypeMetadataVO DataTypeMetadataVO::fromJson(const framework::Json& j) {
    return kDataTypeMetadataFields.decode(j);
}
framework::Json DataTypeMetadataVO::toJson() const { return kDataTypeMetadataFields.encode(*this); }

}  // namespace models
