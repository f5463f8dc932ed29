#pragma once

#include <QDateTime>
#include <QString>
#include <optional>

namespace quintarel {

// One earlier chat session found by the chat-history search.
struct ExperienceSummary {
    std::optional<QString> sessionTitle;
    QString excerpt;  // at most 200 characters plus the "…" marks
    QDateTime lastActiveAt;

    // The title when present and not empty, else the local last-active date as
    // "yyyy-MM-dd 的对话".
    QString displayTitle() const;

    bool operator==(const ExperienceSummary&) const = default;
};

}  // namespace quintarel
