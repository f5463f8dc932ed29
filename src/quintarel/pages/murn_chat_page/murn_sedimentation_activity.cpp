#include "quintarel/pages/murn_chat_page/murn_sedimentation_activity.h"

#include "framework/utils/text_cut.h"
#include "velmora/records/chat_message.h"

namespace quintarel {

namespace {
constexpr qsizetype kSedimentExcerptLength = 200;
constexpr int kSedimentMemoryRounds = 5;
}  // namespace

const velmora::ChatMessage* lastAssistantMessage(const QList<velmora::ChatMessage>& messages) {
    for (auto it = messages.crbegin(); it != messages.crend(); ++it) {
        if (it->role == QLatin1String("assistant")) return &*it;
    }
    return nullptr;
}

std::optional<models::MurnActivity> buildSedimentationActivity(
    const QString& murnName, const QList<velmora::ChatMessage>& messages,
    const QString& sandboxId) {
    const velmora::ChatMessage* last = lastAssistantMessage(messages);
    if (!last) return std::nullopt;
    int rounds = 0;
    for (const velmora::ChatMessage& message : messages) {
        if (message.role == QLatin1String("user")) ++rounds;
    }
    QString excerpt = last->content;
    if (excerpt.size() > kSedimentExcerptLength) {
        excerpt = framework::cutText(excerpt, kSedimentExcerptLength) + QStringLiteral("…");
    }
    const QString content = QStringLiteral("**和") + murnName + QStringLiteral(" 对话** — ") +
                            QString::number(rounds) + QStringLiteral(" 轮\n\n") + excerpt;
    models::MurnActivityOptions options;
    options.metadata["sandbox_id"] = sandboxId;
    options.metadata["message_count"] = messages.size();
    return models::MurnActivity(models::MurnActivityType::homeConversation, content,
                                rounds >= kSedimentMemoryRounds, std::move(options));
}

}  // namespace quintarel
