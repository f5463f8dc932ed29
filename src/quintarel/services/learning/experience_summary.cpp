#include "quintarel/services/learning/experience_summary.h"

namespace quintarel {

QString ExperienceSummary::displayTitle() const {
    if (sessionTitle && !sessionTitle->isEmpty()) return *sessionTitle;
    return lastActiveAt.toLocalTime().toString(QStringLiteral("yyyy-MM-dd")) +
           QStringLiteral(" 的对话");
}

}  // namespace quintarel
