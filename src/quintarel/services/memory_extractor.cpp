#include "quintarel/services/memory_extractor.h"

namespace quintarel {

bool MemoryExtractor::shouldUpdate(const std::optional<QDateTime>& lastMemoryUpdate,
                                   qint64 todayActivityCount, const QDateTime& now) {
    if (todayActivityCount >= 10) return true;
    if (lastMemoryUpdate) return lastMemoryUpdate->secsTo(now) / 3600 >= 24;
    return todayActivityCount >= 1;
}

}  // namespace quintarel
