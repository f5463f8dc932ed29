#include "framework/models/page_result.h"

#include <algorithm>
#include <cmath>

namespace framework {

bool PageInfo::hasMore() const {
    if (size <= 0) return false;
    const double pages = std::max(1.0, std::ceil(static_cast<double>(total) / size));
    return current < pages;
}

PageInfo PageInfo::fromJson(const Json& j) {
    json::expectObject(j, "PageInfo");
    return {json::requireInt(j, "size"), json::requireInt(j, "total"),
            json::requireInt(j, "current")};
}

QString PageInfo::toString() const {
    return QStringLiteral("PageInfo{size: %1, total: %2, current: %3}")
        .arg(size)
        .arg(total)
        .arg(current);
}

Json PageInfo::toJson() const { return {{"size", size}, {"total", total}, {"current", current}}; }

}  // namespace framework
