#include "quintarel/widgets/hub/hub_category_style.h"

#include <array>

#include "framework/constants/app_colors.h"
#include "framework/constants/harness_package_group.h"
#include "framework/constants/res_icons.h"
#include "framework/platform/kit_icon.h"

namespace quintarel {

namespace {

constexpr QRgb kBlue = 0xFF2196F3;
constexpr QRgb kTeal = 0xFF009688;
constexpr QRgb kGreen = 0xFF4CAF50;
constexpr QRgb kPurple = 0xFF9C27B0;
constexpr QRgb kIndigo = 0xFF3F51B5;
constexpr QRgb kBlueGrey = 0xFF607D8B;
constexpr QRgb kGrey = 0xFF9E9E9E;
constexpr QRgb kMain = 0;  // the app's main colour

struct StyleRow {
    const char* english;
    const char* chinese;
    const char* icon;
    QRgb color;
};

constexpr std::array<StyleRow, 7> kCategoryRows = {{
    {"psychiatry", "精神", "psychology", kTeal},
    {"consult", "咨询", "chat_bubble_outline", kBlue},
    {"learning", "教学", "school", kGreen},
    {"research", "科研", "science", kBlue},
    {"rheum", "风湿免疫", "medical_services", kPurple},
    {"visitor", "来访", "person", kMain},
    {"ims", "整合学", "merge_type", kIndigo},
}};

QColor colorOf(QRgb rgb) {
    return rgb == kMain ? framework::AppColors::mainColor() : QColor::fromRgba(rgb);
}

std::optional<HubStyle> categoryRow(const QString& category) {
    const QString key = category.toLower();
    for (const StyleRow& row : kCategoryRows) {
        if (key == QLatin1String(row.english) || key == QString::fromUtf8(row.chinese))
            return HubStyle{QString::fromLatin1(row.icon), colorOf(row.color)};
    }
    return std::nullopt;
}

}  // namespace

HubStyle hubCategoryStyle(const QString& category) {
    return categoryRow(category).value_or(
        HubStyle{QStringLiteral("extension"), QColor::fromRgba(kGrey)});
}

HubStyle _pluginGroupStyle(const std::optional<QString>& groupId) {
    if (!groupId || groupId->isEmpty())
        return {QStringLiteral("extension"), QColor::fromRgba(kGrey)};
    return categoryRow(*groupId).value_or(
        HubStyle{QStringLiteral("power"), QColor::fromRgba(kBlueGrey)});
}

HubStyle installedPluginGroupStyle(const std::optional<QString>& groupId) {
    if (!groupId || groupId->isEmpty())
        return {QStringLiteral("smart_toy"), QColor::fromRgba(kGrey)};
    static const std::array<StyleRow, 7> rows = {{
        {"clinical", "临床", "hospital", kTeal},
        {"research", "科研", "science", kBlue},
        {"data", "数据", "bar_chart", kPurple},
        {"ai", "llm", "auto_awesome", kIndigo},
        {"tool", "tools", "build", kMain},
        {"工具", "工具", "build", kMain},
        {"general", "通用", "grid_view", kMain},
    }};
    const QString key = groupId->toLower();
    for (const StyleRow& row : rows) {
        if (key == QString::fromUtf8(row.english) || key == QString::fromUtf8(row.chinese))
            return {QString::fromLatin1(row.icon), colorOf(row.color)};
    }
    return {QStringLiteral("smart_toy"), QColor::fromRgba(kBlueGrey)};
}

QString _groupLabel(const std::optional<QString>& groupId) {
    const auto group = framework::HarnessPackageGroup::fromId(groupId);
    return group ? framework::HarnessPackageGroup::label(*group) : QStringLiteral("通用");
}

QString _fallbackCategoryLabel(const QString& category) {
    const QString key = category.toLower();
    if (key == QLatin1String("clinical")) return QStringLiteral("临床");
    if (key == QLatin1String("research")) return QStringLiteral("科研");
    if (key == QLatin1String("data")) return QStringLiteral("数据");
    if (key == QLatin1String("ai")) return QStringLiteral("AI");
    if (key == QLatin1String("tool") || key == QLatin1String("tools"))
        return QStringLiteral("工具");
    return QStringLiteral("通用");
}

QString hubCategoryChipLabel(const QString& category) {
    const auto group = framework::HarnessPackageGroup::fromId(category);
    return group ? framework::HarnessPackageGroup::label(*group) : _fallbackCategoryLabel(category);
}

HubBadge cardBadgeStyle(const QString& badgeType) {
    if (badgeType == QLatin1String("official"))
        return {QStringLiteral("官方"), QColor::fromRgba(0xFF2EA86A)};
    if (badgeType == QLatin1String("org_verified"))
        return {QStringLiteral("机构"), framework::AppColors::mainColor()};
    return {QStringLiteral("认证"), QColor::fromRgba(kGreen)};
}

HubBadge detailBadgeStyle(const QString& badgeType) {
    if (badgeType == QLatin1String("official"))
        return {QStringLiteral("官方"), QColor::fromRgba(kBlue)};
    if (badgeType == QLatin1String("org_verified"))
        return {QStringLiteral("机构"), QColor::fromRgba(0xFF438AFF)};
    return {QStringLiteral("认证"), QColor::fromRgba(kGreen)};
}

HubBadge skillSourceStyle(SkillSource source) {
    switch (source) {
        case SkillSource::market:
            return {QStringLiteral("市场"), QColor::fromRgba(kBlue)};
        case SkillSource::user:
            return {QStringLiteral("自建"), framework::AppColors::mainColor()};
        case SkillSource::autoLearned:
            return {QStringLiteral("AI积累"), QColor::fromRgba(kGreen)};
        case SkillSource::agent:
            return {QStringLiteral("自动任务"), QColor::fromRgba(kPurple)};
        case SkillSource::unknown:
            break;
    }
    return {QStringLiteral("未知"), QColor::fromRgba(kGrey)};
}

QString hubResIconName(const QString& value) {
    const framework::ResIcons::Entry entry = framework::ResIcons::fromValue(std::optional(value));
    // The outlined glyph where the kit draws it, else the kit glyph of the entry's own value.
    for (const QString& name :
         {framework::ResIcons::iconName(entry), framework::ResIcons::value(entry)}) {
        if (!name.isEmpty() && framework::isKitIconName(name)) return name;
    }
    return QStringLiteral("smart_toy");
}

QColor hubTint(const QColor& color, double alpha) {
    QColor tint = color;
    tint.setAlphaF(alpha);
    return tint;
}

}  // namespace quintarel
