#pragma once

#include <QColor>
#include <QString>
#include <optional>

#include "quintarel/core/asset/models/skill_entry.h"

namespace quintarel {

// The icon (a kit icon name) and colour of a category, group or badge.
struct HubStyle {
    QString icon;
    QColor color;
};

// A market skill's category, lower-cased, against the table's English and Chinese keys; anything
// else is a grey puzzle piece.
HubStyle hubCategoryStyle(const QString& category);
// A hub plug-in's group: none or empty is the grey puzzle piece, a known category its row, any
// other group a blue-grey power sign.
HubStyle _pluginGroupStyle(const std::optional<QString>& groupId);
// The group of an installed plug-in in the plug-ins panel: none or empty is a grey robot, then
// clinical, research, data, ai, tools and general, any other group a blue-grey robot.
HubStyle installedPluginGroupStyle(const std::optional<QString>& groupId);

// The label of the package group with exactly this id, else "通用".
QString _groupLabel(const std::optional<QString>& groupId);
// For a category that is no group id: "临床", "科研", "数据", "AI", "工具", else "通用".
QString _fallbackCategoryLabel(const QString& category);
// The category chip's text: the group's label when the category is a group id, else the
// fallback label.
QString hubCategoryChipLabel(const QString& category);

// The badge of a market skill on its card ("官方" green) and in its detail panel ("官方" blue).
struct HubBadge {
    QString label;
    QColor color;
};
HubBadge cardBadgeStyle(const QString& badgeType);
HubBadge detailBadgeStyle(const QString& badgeType);
HubBadge skillSourceStyle(SkillSource source);

// The kit icon of a resource icon value; the robot for a value or glyph the kit lacks. The
// "merge_type" and "power" glyphs are SVG assets of the kit.
QString hubResIconName(const QString& value);

// A colour with the given opacity.
QColor hubTint(const QColor& color, double alpha);

}  // namespace quintarel
