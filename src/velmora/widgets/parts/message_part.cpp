#include "velmora/widgets/parts/message_part.h"

#include "framework/core/json/json_value_rules.h"
#include "framework/core/json/value_text.h"

namespace velmora {

namespace {

QString textOf(const framework::Json& json, std::string_view key) {
    const framework::Json& value = framework::json::memberOrNull(json, key);
    return value.is_null() ? QString() : framework::json::valueText(value);
}

}  // namespace

std::shared_ptr<MessagePart> MessagePart::fromJson(const framework::Json& json) {
    const QString type = json.is_object() ? textOf(json, "type") : QString();
    const framework::Json& metadata = framework::json::memberOrNull(json, "metadata");
    if (type == u"file") {
        auto part = std::make_shared<FilePart>();
        part->id = textOf(json, "id");
        part->messageId = textOf(json, "messageId");
        part->createdAt = QDateTime::fromString(textOf(json, "createdAt"), Qt::ISODate);
        part->filename = textOf(json, "filename");
        if (const QString url = textOf(json, "url"); !url.isEmpty()) part->url = url;
        part->mime = textOf(json, "mime");
        // A size no file can have (outside qint64) is left unknown.
        part->size = framework::json::wholeNumber(framework::json::memberOrNull(json, "size"));
        if (metadata.is_object()) part->metadata = metadata;
        return part;
    }
    if (type == u"skill") {
        auto part = std::make_shared<SkillPart>();
        part->name = textOf(json, "name");
        if (!metadata.is_null()) part->metadata = metadata;
        return part;
    }
    auto part = std::make_shared<MessagePart>();
    part->type = type;
    if (!metadata.is_null()) part->metadata = metadata;
    return part;
}

framework::Json FilePart::toJson() const {
    framework::Json j = framework::Json::object();
    j["id"] = id;
    j["type"] = type;
    j["messageId"] = messageId;
    j["createdAt"] = createdAt.isValid() ? framework::Json(createdAt.toString(Qt::ISODateWithMs))
                                         : framework::Json(nullptr);
    j["updatedAt"] = nullptr;
    j["isSynthetic"] = false;
    j["filename"] = filename;
    j["url"] = framework::json::orNull(url);
    j["mime"] = mime;
    j["size"] = framework::json::orNull(size);
    if (metadata && metadata->is_object() && !metadata->empty()) j["metadata"] = *metadata;
    return j;
}

}  // namespace velmora
