#pragma once

#include <QList>

#include "velmora/core/provider/models/message.h"
#include "velmora/core/provider/models/model.h"

namespace velmora {

// Shapes a conversation for one model: unsupported inputs become error texts, the provider's
// normalisation runs, Claude models get caching marks in their provider options (which no
// client sends), and blank text parts and then empty messages are dropped. Pure.
class MessageTransformer {
public:
    static QList<Message> transform(const QList<Message>& messages, const Model& model);

private:
    static QList<Message> _filterUnsupportedModalities(QList<Message> messages, const Model& model);
    static QList<Message> _normalizeForProvider(QList<Message> messages, const Model& model);
    static QList<Message> _normalizeMistralToolCalls(const QList<Message>& messages);
    static QList<Message> _enableCaching(QList<Message> messages);
    static QList<Message> _removeEmptyContent(const QList<Message>& messages);
};

}  // namespace velmora
