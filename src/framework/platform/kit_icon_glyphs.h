#pragma once

#include <QColor>
#include <QHash>
#include <QString>
#include <functional>

class QPainter;

namespace framework {

// The glyph painters of the chat and document icons, each drawn in a 24 x 24 box; kitIcon
// takes them together with its own. Used by kit_icon.cpp only.
using KitIconPainter = std::function<void(QPainter&, const QColor&)>;
QHash<QString, KitIconPainter> chatIconPainters();

}  // namespace framework
