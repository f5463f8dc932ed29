#pragma once

#include <QString>

#include "models/messages/message_body.h"

namespace models {

// One piece of a streamed answer (type 132). Receivers keep the first piece of an id and
// `append` the later ones; only the content grows.
class StreamTextMessage final : public MessageBody {
public:
    StreamTextMessage() : MessageBody(132) {}

    QString content;
    bool isStop = false;
    bool isStart = false;
    qint64 parentId = -1;
    bool autoNext = false;

    // Adds a piece with the markdown fence marks that lie whole inside it removed; a fence split
    // over two pieces stays.
    void append(const QString& piece);
    bool isNotEmpty() const { return !content.isEmpty(); }

    static StreamTextMessage fromJson(const framework::Json& j);
    framework::Json toJson() const override;
};

// One piece of streamed reasoning (type 146); pieces are appended unchanged.
class StreamReasonMessage final : public MessageBody {
public:
    StreamReasonMessage() : MessageBody(146) {}

    QString content;
    bool isStop = false;
    qint64 parentId = -1;
    // Whether the reasoning is unfolded in the view; not encoded.
    bool expanded = true;

    void append(const QString& piece) { content += piece; }

    static StreamReasonMessage fromJson(const framework::Json& j);
    framework::Json toJson() const override;
};

// Streaming speech recognition (type 137). A final segment (state 2) commits its recent text;
// any other frame replaces the provisional text.
class StreamAsrMessage final : public MessageBody {
public:
    StreamAsrMessage() : MessageBody(137) {}

    static constexpr qint64 kFinalState = 2;

    // Grows only by final segments; not encoded.
    QString committedContent;
    QString recentContent;
    QString tempContent;
    qint64 state = 0;
    bool isStop = false;

    void update(const QString& recent, const QString& temp, qint64 newState);
    QString content() const { return committedContent + tempContent; }

    static StreamAsrMessage fromJson(const framework::Json& j);
    framework::Json toJson() const override;
};

}  // namespace models
