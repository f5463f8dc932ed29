#include "framework/models/page_result.h"

#include <algorithm>
#include <cmath>

#include "framework/core/json/json_fields.h"

namespace framework {

bool PageInfo::hasMore() const {
    if (size <= 0) return false;
    const double pages = std::max(1.0, std::ceil(static_cast<double>(total) / size));
    return current < pages;
}

constexpr auto kPageInfoFields = json::fields<PageInfo>(
    "PageInfo", json::required("size", &PageInfo::size), json::required("total", &PageInfo::total),
    json::required("current", &PageInfo::current));

PageInfo PageInfo::fromJson(const Json& j) { return kPageInfoFields.decode(j); }

QString PageInfo::toString() const {
    return QStringLiteral("PageInfo{size: %1, total: %2, current: %3}")
        .arg(size)
        .arg(total)
        .arg(current);
}

Json PageInfo::toJson() const { return kPageInfoFields.encode(*this); }

}  // namespace framework
