#pragma once

#include "quintarel/services/memory_extractor.h"

namespace quintarel {

// Keeps the existing memory and rewrites today's "## yyyy-MM-dd" section with one-line
// summaries of the activities, grouped by type; no model call. The profile is not used.
class RuleBasedMemoryExtractor : public MemoryExtractor {
public:
    QCoro::Task<QString> extract(QList<models::MurnActivity> activities, QString murnId,
                                 QString existingMemory,
                                 std::optional<MurnMemoryProfile> profile) override;

    // The title and the first body line of a "title\n\nbody" content, else its first non-blank
    // line; more than 120 characters are cut to 120 and "…".
    static QString summarize(const QString& content);
    // Drops every "## <label>" section, up to the next "## " line.
    static QString removeSection(const QString& text, const QString& label);
};

}  // namespace quintarel
