#pragma once

#include <QDateTime>
#include <QString>
#include <optional>

namespace models {

// The figures the list and dashboard pages show for one Murn.
struct MurnWorkspaceSummary {
    QString murnId;
    std::optional<QDateTime> lastSessionAt;
    std::optional<QDateTime> lastMemoryUpdateAt;
    qint64 agentCount = 0;
    qint64 skillCount = 0;
    qint64 diskUsageBytes = 0;
    qint64 todayActivityCount = 0;
    qint64 totalActivityCount = 0;

    static MurnWorkspaceSummary empty(const QString& murnId) { return {.murnId = murnId}; }

    struct Changes {
        std::optional<QDateTime> lastSessionAt;
        std::optional<qint64> agentCount;
        std::optional<qint64> skillCount;
        std::optional<qint64> diskUsageBytes;
        std::optional<qint64> todayActivityCount;
        std::optional<qint64> totalActivityCount;
    };
    // A copy with the given values replaced; the Murn id and the memory update time kept.
    MurnWorkspaceSummary copyWith(const Changes& changes) const;

    // "1023 B", "1.5 KB", "3.2 MB", "1.00 GB".
    QString diskUsageDisplay() const;
    // "MurnWorkspaceSummary(murnId: …, activities: …, disk: …)"
    QString toString() const;
    bool operator==(const MurnWorkspaceSummary&) const = default;
};

}  // namespace models
