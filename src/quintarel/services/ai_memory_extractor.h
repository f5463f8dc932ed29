#pragma once

#include <QCoroTask>
#include <QString>
#include <functional>

#include "quintarel/services/memory_extractor.h"

namespace quintarel {

// Asks the model, through the completion callback (prompt in, answer out; a failure is
// thrown), to rewrite the whole memory file under fixed rules. An answer shorter than 20
// characters after trimming, one without any "## " section line, or a failed call gives the
// rule-based result instead, so a model outage or a refusal never replaces the memory.
class AiMemoryExtractor : public MemoryExtractor {
public:
    using Completion = std::function<QCoro::Task<QString>(QString prompt)>;

    explicit AiMemoryExtractor(Completion complete);

    QCoro::Task<QString> extract(QList<models::MurnActivity> activities, QString murnId,
                                 QString existingMemory,
                                 std::optional<MurnMemoryProfile> profile) override;

    static QString buildPrompt(const QList<models::MurnActivity>& activities,
                               const QString& existingMemory,
                               const std::optional<MurnMemoryProfile>& profile);

private:
    QCoro::Task<QString> _fallback(QList<models::MurnActivity> activities, QString murnId,
                                   QString existingMemory,
                                   std::optional<MurnMemoryProfile> profile);

    Completion _complete;
};

}  // namespace quintarel
