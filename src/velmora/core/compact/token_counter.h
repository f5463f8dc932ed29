#pragma once

#include <QList>
#include <QString>

#include "velmora/core/session/session_message.h"

namespace velmora {

// A character-count estimate of the tokens a conversation takes, no tokenizer: per message
// ⌈L(content) ÷ 4⌉ + ⌈L(role) ÷ 4⌉ + 10, where L is the UTF-16 length after every run of white
// space became one blank and the ends were trimmed.
class TokenCounter {
public:
    static qint64 countSessionMessages(const QList<SessionMessage>& messages);
    // The estimate of one message.
    static qint64 countMessage(const QString& role, const QString& content);
};

}  // namespace velmora
