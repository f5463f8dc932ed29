#pragma once

#include <QStringList>

class QWidget;

namespace testing_support {

// How many pixels of `shown` change when `focused` (`shown` when null) takes the focus by Tab
// from `elsewhere` (from no focus when null). The window must be active.
int pixelsChangedByFocus(QWidget* shown, QWidget* focused = nullptr, QWidget* elsewhere = nullptr);

// Whether the pixels changed by a focus make at least a one-pixel line round most of `shown`.
bool showsFocusRing(QWidget* shown, int changedPixels);

// The visible, enabled push and tool buttons of `scope` that Tab reaches and that show no focus
// ring when focused or change their size by it ("<name> (resized)": the controls beside them
// would move), named by object name or text. The window must be active.
QStringList buttonsShowingNoFocus(QWidget* scope);

}  // namespace testing_support
