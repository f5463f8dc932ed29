#include "models/messages/dataflow_messages.h"

namespace models {

namespace json = framework::json;
namespace keys = message_keys;

namespace {

constexpr auto kPipelineProcessMessageFields = json::fields<PipelineProcessMessage>(
    "PipelineProcessMessage", keys::author, keys::id, keys::type, keys::requiredNodeId,
    json::required("success", &PipelineProcessMessage::success),
    json::required("fail", &PipelineProcessMessage::fail),
    json::required("total", &PipelineProcessMessage::total));

constexpr auto kGeneratePlanMessageFields = json::fields<GeneratePlanMessage>(
    "GeneratePlanMessage", keys::author, keys::id, keys::type, keys::requiredReturnable,
    keys::requiredNodeId, json::required("suiteId", &GeneratePlanMessage::suiteId),
    json::required("sessionsCount", &GeneratePlanMessage::sessionsCount),
    json::required("partsCount", &GeneratePlanMessage::partsCount));

constexpr auto kVectorLoaderMessageFields = json::fields<VectorLoaderMessage>(
    "VectorLoaderMessage", keys::author, keys::timestamp, keys::id, keys::sendObj, keys::type,
    keys::chatId, keys::tplId, keys::widgetId, json::required("info", &VectorLoaderMessage::info));

constexpr auto kDataVisualMessageFields =
    json::fields<DataVisualMessage>("DataVisualMessage", keys::author, keys::timestamp, keys::id,
                                    keys::type, keys::requiredReturnable, keys::requiredNodeId,
                                    json::required("info", &DataVisualMessage::info),
                                    json::required("content", &DataVisualMessage::content));

constexpr auto kModelsMessageFields = json::fields<ModelsMessage>(
    "ModelsMessage", keys::author, keys::timestamp, keys::id, keys::sendObj, keys::type,
    json::required("model", &ModelsMessage::model),
    json::required("models", &ModelsMessage::models));

constexpr auto kDataflowRecordMessageFields = json::fields<DataflowRecordMessage>(
    "DataflowRecordMessage", keys::author, keys::timestamp, keys::id, keys::sendObj, keys::type,
    json::required("tableName", &DataflowRecordMessage::tableName),
    json::field("systemPrompt", &DataflowRecordMessage::systemPrompt),
    json::required("userPrompt", &DataflowRecordMessage::userPrompt),
    json::required("assistantPrompt", &DataflowRecordMessage::assistantPrompt));

constexpr auto kDataflowEditMessageFields = json::fields<DataflowEditMessage>(
    "DataflowEditMessage", keys::author, keys::timestamp, keys::id, keys::sendObj, keys::type,
    json::required("messages", &DataflowEditMessage::messages));

}  // namespace

PipelineProcessMessage PipelineProcessMessage::fromJson(const framework::Json& j) {
    return kPipelineProcessMessageFields.decode(j);
}
framework::Json PipelineProcessMessage::toJson() const {
    return kPipelineProcessMessageFields.encode(*this);
}

GeneratePlanMessage GeneratePlanMessage::fromJson(const framework::Json& j) {
    return kGeneratePlanMessageFields.decode(j);
}
framework::Json GeneratePlanMessage::toJson() const {
    return kGeneratePlanMessageFields.encode(*this);
}

VectorLoaderMessage VectorLoaderMessage::fromJson(const framework::Json& j) {
    return kVectorLoaderMessageFields.decode(j);
}
framework::Json VectorLoaderMessage::toJson() const {
    return kVectorLoaderMessageFields.encode(*this);
}

DataVisualMessage DataVisualMessage::fromJson(const framework::Json& j) {
    return kDataVisualMessageFields.decode(j);
}
framework::Json DataVisualMessage::toJson() const { return kDataVisualMessageFields.encode(*this); }

ModelsMessage ModelsMessage::fromJson(const framework::Json& j) {
    return kModelsMessageFields.decode(j);
}
framework::Json ModelsMessage::toJson() const { return kModelsMessageFields.encode(*this); }

DataflowRecordMessage DataflowRecordMessage::fromJson(const framework::Json& j) {
    return kDataflowRecordMessageFields.decode(j);
}
framework::Json DataflowRecordMessage::toJson() const {
    return kDataflowRecordMessageFields.encode(*this);
}

DataflowEditMessage DataflowEditMessage::fromJson(const framework::Json& j) {
    return kDataflowEditMessageFields.decode(j);
}
framework::Json DataflowEditMessage::toJson() const {
    return kDataflowEditMessageFields.encode(*this);
}

}  // namespace models
