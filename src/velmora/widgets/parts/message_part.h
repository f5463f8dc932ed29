#pragma once

#include <QDateTime>
#include <QString>
#include <memory>
#include <optional>

#include "framework/core/json/json.h"

namespace velmora {

// A typed piece of a message ("text", "reasoning", "tool", "skill", "file", "diff", "snapshot",
// "agent", "subtask", "retry", "question"). Only file parts are made in this system (from
// attachment metadata); the other types carry nothing but their type and metadata.
struct MessagePart {
    QString type;
    std::optional<framework::Json> metadata;

    virtual ~MessagePart() = default;

    // A part of a message's stored "parts" list: a "file" object becomes a FilePart, any other
    // object a part of its "type" (empty when it has none). Never fails.
    static std::shared_ptr<MessagePart> fromJson(const framework::Json& json);
};

// The part of type "skill": the skill's name.
struct SkillPart : MessagePart {
    QString name;
    SkillPart() { type = QStringLiteral("skill"); }
};

// The part of type "file": an attachment of the message.
struct FilePart : MessagePart {
    QString id;
    QString messageId;
    QDateTime createdAt;
    std::optional<QDateTime> updatedAt;  // never set in this system
    bool isSynthetic = false;            // always false in this system
    QString filename;
    std::optional<QString> url;  // the thumbnail path, else the resolved path
    QString mime;
    std::optional<qint64> size;

    // `metadata` is the attachment's metadata map, an object.
    FilePart() {
        type = QStringLiteral("file");
        metadata = framework::Json::object();
    }

    // "id", "type", "messageId", "createdAt", "updatedAt", "isSynthetic", "filename", "url",
    // "mime", "size" and, when not empty, "metadata"; absent values as null.
    framework::Json toJson() const;
};

}  // namespace velmora
