#pragma once

#include <QCoroTask>
#include <QList>
#include <QString>
#include <chrono>
#include <memory>
#include <optional>

#include "framework/platform/cancel_token.h"
#include "velmora/core/compact/compact_result.h"
#include "velmora/records/chat_message.h"

namespace velmora {

class ProviderManager;
class ProviderCatalog;

// Compacts a long chat history before the next turn: everything but the 10 most recent messages
// becomes one "system" summary, written by the model (a "haiku" model of the current provider
// when there is one) within the time limit, else built statically from counts, questions and
// tool names. It works with fixed values (40,000 estimated tokens, 10 kept messages), not with
// the compaction store's settings. UI thread only.
class CompactService {
public:
    CompactService(std::shared_ptr<ProviderManager> providerManager,
                   std::shared_ptr<ProviderCatalog> providerStore,
                   std::chrono::milliseconds llmTimeLimit = std::chrono::seconds(30));

    // False below 11 messages; else whether the estimate reaches 40,000 tokens.
    bool checkNeedsCompaction(const QList<ChatMessage>& messages) const;
    // None for 10 messages or fewer. The model's call is cancelled (its request aborted) when
    // the time limit passes; any failure of it falls back to the static summary. The messages
    // given are not changed.
    QCoro::Task<std::optional<CompactResult>> compact(QList<ChatMessage> messages);

    // "[用户]: …\n---\n" per message with text, in order.
    static QString _serializeMessages(const QList<ChatMessage>& messages);

private:
    QCoro::Task<QString> _compactWithLlm(QList<ChatMessage> messages,
                                         framework::CancelToken cancel);
    static qint64 _countChatTokens(const QList<ChatMessage>& messages);
    static QString _compactWithStaticSummary(const QList<ChatMessage>& messages);
    static QString _buildMinimalSummary(const QList<ChatMessage>& messages);

    std::shared_ptr<ProviderManager> _providerManager;
    std::shared_ptr<ProviderCatalog> _providerStore;
    std::chrono::milliseconds _llmTimeLimit;
};

}  // namespace velmora
