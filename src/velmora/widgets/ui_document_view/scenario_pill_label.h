#pragma once

#include <QColor>
#include <QString>

class QLabel;
class QWidget;

namespace velmora {

// A small pill of the scenario views: `text` in 12 px type of weight 600 in `ink` on `fill`,
// inset 8 across and 3 down, its ends fully rounded whatever the font's line height. It takes
// no more width than its text needs. UI thread.
QLabel* scenarioPillLabel(const QString& text, const QString& objectName, const QColor& fill,
                          const QColor& ink, QWidget* parent);

}  // namespace velmora
