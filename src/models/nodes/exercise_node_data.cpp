#include "models/nodes/exercise_node_data.h"

namespace models {

namespace json = framework::json;

namespace {

constexpr auto kBreathNodeDataFields = json::fields<BreathNodeData>(
    "BreathNodeData", node_keys::text, node_keys::nodeId, node_keys::nodeType, node_keys::marks,
    json::field("key", &BreathNodeData::key),
    json::required("backgroundColor", &BreathNodeData::backgroundColor),
    json::required("img", &BreathNodeData::img), json::required("steps", &BreathNodeData::steps),
    json::required("seconds", &BreathNodeData::seconds));
constexpr auto kRestingNodeDataFields = json::fields<RestingNodeData>(
    "RestingNodeData", node_keys::text, node_keys::nodeId, node_keys::nodeType, node_keys::marks,
    json::required("img", &RestingNodeData::img),
    json::required("seconds", &RestingNodeData::seconds));
constexpr auto kAudioInfoDataFields = json::fields<AudioInfoData>(
    "AudioInfoData", node_keys::text, node_keys::nodeId, node_keys::nodeType,
    json::required("img", &AudioInfoData::img), json::required("url", &AudioInfoData::url),
    json::required("audioType", &AudioInfoData::audioType),
    json::required("contentId", &AudioInfoData::contentId),
    json::required("options", &AudioInfoData::options));
constexpr auto kVideoInfoDataFields = json::fields<VideoInfoData>(
    "VideoInfoData", node_keys::text, node_keys::nodeId, node_keys::nodeType,
    json::required("img", &VideoInfoData::img), json::required("url", &VideoInfoData::url),
    json::required("contentId", &VideoInfoData::contentId),
    json::field("showControls", &VideoInfoData::showControls),
    json::field("autoPlay", &VideoInfoData::autoPlay),
    json::field("looping", &VideoInfoData::looping),
    json::required("options", &VideoInfoData::options));
constexpr auto kPdfInfoDataFields = json::fields<PdfInfoData>(
    "PdfInfoData", node_keys::text, node_keys::nodeId, node_keys::nodeType,
    json::required("img", &PdfInfoData::img), json::required("url", &PdfInfoData::url),
    json::required("contentId", &PdfInfoData::contentId),
    json::required("options", &PdfInfoData::options));

}  // namespace

BreathNodeData BreathNodeData::fromJson(const framework::Json& j) {
    return kBreathNodeDataFields.decode(j);
}
framework::Json BreathNodeData::toJson() const { return kBreathNodeDataFields.encode(*this); }

RestingNodeData RestingNodeData::fromJson(const framework::Json& j) {
    return kRestingNodeDataFields.decode(j);
}
framework::Json RestingNodeData::toJson() const { return kRestingNodeDataFields.encode(*this); }

AudioInfoData AudioInfoData::fromJson(const framework::Json& j) {
    return kAudioInfoDataFields.decode(j);
}
framework::Json AudioInfoData::toJson() const { return kAudioInfoDataFields.encode(*this); }

VideoInfoData VideoInfoData::fromJson(const framework::Json& j) {
    return kVideoInfoDataFields.decode(j);
}
framework::Json VideoInfoData::toJson() const { return kVideoInfoDataFields.encode(*this); }

PdfInfoData PdfInfoData::fromJson(const framework::Json& j) { return kPdfInfoDataFields.decode(j); }
framework::Json PdfInfoData::toJson() const { return kPdfInfoDataFields.encode(*this); }

}  // namespace models
