#include "models/zareve/zareve_resource_type.h"

#include <array>

namespace models {

namespace {

constexpr std::array kZareveTypeNames = {u"atomic", u"bundle",   u"solution", u"drug",
                                         u"lab",    u"exam",     u"therapy",  u"nursing",
                                         u"rule",   u"evidence", u"unknown"};

}  // namespace

QString zareveResourceTypeWireValue(ZareveResourceType type) {
    return QString::fromUtf16(kZareveTypeNames[size_t(type)]);
}

ZareveResourceType zareveResourceTypeFromWireValue(const std::optional<QString>& value) {
    if (!value) return ZareveResourceType::unknown;
    for (size_t i = 0; i < kZareveTypeNames.size(); ++i) {
        if (*value == QStringView(kZareveTypeNames[i])) return ZareveResourceType(i);
    }
    return ZareveResourceType::unknown;
}

}  // namespace models
