#include "models/murn/murn_workspace_summary.h"

namespace models {

MurnWorkspaceSummary MurnWorkspaceSummary::copyWith(const Changes& changes) const {
    MurnWorkspaceSummary copy = *this;
    if (changes.lastSessionAt) copy.lastSessionAt = changes.lastSessionAt;
    if (changes.agentCount) copy.agentCount = *changes.agentCount;
    if (changes.skillCount) copy.skillCount = *changes.skillCount;
    if (changes.diskUsageBytes) copy.diskUsageBytes = *changes.diskUsageBytes;
    if (changes.todayActivityCount) copy.todayActivityCount = *changes.todayActivityCount;
    if (changes.totalActivityCount) copy.totalActivityCount = *changes.totalActivityCount;
    return copy;
}

QString MurnWorkspaceSummary::diskUsageDisplay() const {
    constexpr qint64 kib = 1024, mib = 1024 * 1024, gib = 1024LL * 1024 * 1024;
    if (diskUsageBytes < kib) return QString::number(diskUsageBytes) + QStringLiteral(" B");
    if (diskUsageBytes < mib) {
        return QString::number(double(diskUsageBytes) / kib, 'f', 1) + QStringLiteral(" KB");
    }
    if (diskUsageBytes < gib) {
        return QString::number(double(diskUsageBytes) / mib, 'f', 1) + QStringLiteral(" MB");
    }
    return QString::number(double(diskUsageBytes) / gib, 'f', 2) + QStringLiteral(" GB");
}

QString MurnWorkspaceSummary::toString() const {
    return QStringLiteral("MurnWorkspaceSummary(murnId: %1, activities: %2, disk: %3)")
        .arg(murnId)
        .arg(totalActivityCount)
        .arg(diskUsageDisplay());
}

}  // namespace models
