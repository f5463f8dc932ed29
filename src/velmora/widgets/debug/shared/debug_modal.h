#pragma once

class QWidget;

namespace velmora {

// Shows `content` (sized by its caller) in a modal dialog over the window of `context` and
// returns at once. It closes on Escape, on a press beside it, when `content` asks
// (CommonAlertDialog::popDialog of its window) or when `context` goes, and is deleted then. UI
// thread.
void openDebugModal(QWidget* content, QWidget* context);

}  // namespace velmora
