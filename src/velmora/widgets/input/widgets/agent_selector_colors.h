#pragma once

#include <QColor>

namespace velmora {

// Green marks the agent picker's auto mode.
inline QColor autoGreen() { return {0x43, 0xA0, 0x47}; }
inline QColor autoGreenDark() { return {0x1B, 0x5E, 0x20}; }

}  // namespace velmora
