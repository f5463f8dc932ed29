#pragma once

#include <QColor>
#include <QString>

namespace quintarel {

// The icon (a kit icon name) and colour of a skill category's tile.
struct SkillCategoryStyle {
    QString icon;
    QColor color;
};

// Category names are matched after lower-casing, in English or Chinese; anything else is a grey
// puzzle piece.
SkillCategoryStyle skillCategoryStyle(const QString& category);

}  // namespace quintarel
