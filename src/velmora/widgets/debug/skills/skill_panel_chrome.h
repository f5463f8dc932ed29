#pragma once

#include <QString>

class QWidget;
class QLabel;

namespace velmora {

// The header bar of a debug skill panel: a sparkle, the title, and a chip with the count at the
// right end, on the accent's faint tint with a line below. `countLabel` receives the chip.
QWidget* buildSkillPanelHeader(const QString& title, QLabel** countLabel,
                               QWidget* parent = nullptr);

}  // namespace velmora
