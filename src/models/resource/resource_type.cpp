#include "models/resource/resource_type.h"

#include <array>

namespace models {

namespace {

constexpr std::array kResourceTypeNames = {u"skill",    u"plugin", u"agent",  u"scenario", u"kb",
                                           u"workflow", u"memory", u"prompt", u"tool",     u"hook"};

}  // namespace

QString resourceTypeName(ResourceType type) {
    return QString::fromUtf16(kResourceTypeNames[size_t(type)]);
}

std::optional<ResourceType> resourceTypeFromString(const QString& text) {
    for (size_t i = 0; i < kResourceTypeNames.size(); ++i) {
        if (text == QStringView(kResourceTypeNames[i])) return ResourceType(i);
    }
    return std::nullopt;
}

}  // namespace models
