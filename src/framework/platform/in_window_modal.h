#pragma once

class QKeyEvent;
class QWidget;

namespace framework {

// Helpers of the modal layers drawn inside a window rather than as windows of their own (a
// bottom sheet, a dialog's barrier). UI thread only.

// True for the window's back keys (Escape, Backspace, Back, Alt+Left without other modifiers):
// the window-wide back shortcuts would take them from a layer drawn inside the window and leave
// the page beneath it.
bool isWindowBackKey(const QKeyEvent& key);

// Moves the focus to the next (or previous) visible, enabled control of `scope` that takes Tab,
// from the focus when it is inside `scope`, round its controls and never out of it; the focus
// stays where it is when `scope` has none.
void cycleFocusWithin(QWidget* scope, bool next);

}  // namespace framework
