#include "models/messages/media_messages.h"

namespace models {

namespace json = framework::json;
namespace keys = message_keys;

namespace {

constexpr auto kImageMessageFields = json::fields<ImageMessage>(
    "ImageMessage", keys::author, keys::timestamp, keys::id, keys::sendObj, keys::type,
    keys::chatId, keys::tplId, keys::widgetId, json::required("name", &ImageMessage::name),
    json::required("size", &ImageMessage::size), json::required("uri", &ImageMessage::uri),
    json::field("width", &ImageMessage::width), json::field("height", &ImageMessage::height),
    json::field("base64", &ImageMessage::base64),
    json::field("mediaType", &ImageMessage::mediaType));

constexpr auto kGifMessageFields = json::fields<GifMessage>(
    "GifMessage", keys::author, keys::timestamp, keys::id, keys::sendObj, keys::type, keys::chatId,
    keys::tplId, keys::widgetId, json::required("name", &GifMessage::name),
    json::required("size", &GifMessage::size), json::required("url", &GifMessage::url),
    json::field("width", &GifMessage::width), json::field("height", &GifMessage::height),
    json::field("base64", &GifMessage::base64), json::field("mediaType", &GifMessage::mediaType));

constexpr auto kVideoInfoMessageFields = json::fields<VideoInfoMessage>(
    "VideoInfoMessage", keys::author, keys::id, keys::chatId, keys::tplId, keys::widgetId,
    json::required("mode", &VideoInfoMessage::mode), keys::requiredNodeId,
    json::required("info", &VideoInfoMessage::info));

constexpr auto kAudioInfoMessageFields = json::fields<AudioInfoMessage>(
    "AudioInfoMessage", keys::author, keys::id, json::required("mode", &AudioInfoMessage::mode),
    keys::requiredNodeId, json::required("info", &AudioInfoMessage::info));

constexpr auto kPdfInfoMessageFields = json::fields<PdfInfoMessage>(
    "PdfInfoMessage", keys::author, keys::id, json::required("mode", &PdfInfoMessage::mode),
    keys::requiredNodeId, json::required("info", &PdfInfoMessage::info));

constexpr auto kAudioRecorderMessageFields = json::fields<AudioRecorderMessage>(
    "AudioRecorderMessage", keys::author, keys::timestamp, keys::id, keys::sendObj, keys::type,
    json::required("stream", &AudioRecorderMessage::stream),
    json::required("recordId", &AudioRecorderMessage::recordId));

// The size is kept as the number it is; anything else is refused.
template <class M>
M withNumericSize(M message) {
    if (!message.size.is_number()) {
        throw framework::JsonTypeError(
            "size", std::string("expected number, found ") + message.size.type_name());
    }
    return message;
}

}  // namespace

ImageMessage ImageMessage::fromJson(const framework::Json& j) {
    return withNumericSize(kImageMessageFields.decode(j));
}
framework::Json ImageMessage::toJson() const { return kImageMessageFields.encode(*this); }

GifMessage GifMessage::fromJson(const framework::Json& j) {
    return withNumericSize(kGifMessageFields.decode(j));
}
framework::Json GifMessage::toJson() const { return kGifMessageFields.encode(*this); }

VideoInfoMessage VideoInfoMessage::fromJson(const framework::Json& j) {
    return kVideoInfoMessageFields.decode(j);
}
framework::Json VideoInfoMessage::toJson() const { return kVideoInfoMessageFields.encode(*this); }

AudioInfoMessage AudioInfoMessage::fromJson(const framework::Json& j) {
    return kAudioInfoMessageFields.decode(j);
}
framework::Json AudioInfoMessage::toJson() const { return kAudioInfoMessageFields.encode(*this); }

PdfInfoMessage PdfInfoMessage::fromJson(const framework::Json& j) {
    return kPdfInfoMessageFields.decode(j);
}
framework::Json PdfInfoMessage::toJson() const { return kPdfInfoMessageFields.encode(*this); }

AudioRecorderMessage AudioRecorderMessage::fromJson(const framework::Json& j) {
    return kAudioRecorderMessageFields.decode(j);
}
framework::Json AudioRecorderMessage::toJson() const {
    return kAudioRecorderMessageFields.encode(*this);
}

}  // namespace models
