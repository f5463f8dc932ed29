#pragma once

#include <functional>

class QAbstractButton;
class QKeyEvent;
class QWidget;

namespace framework {

// Enter, the keypad's Enter or Space: the keys that press a focused tile, row or card.
bool isActivationKey(const QKeyEvent& event);

// The keys of a focusable row of a list or picker, for its keyPressEvent: Enter, the keypad's
// Enter and Space choose it (a held key chooses once), Down and Right move the focus on to the
// next control, Up and Left back to the previous one, as Tab and Shift+Tab would (so a parent
// that keeps Tab among its rows keeps the arrows there too). Returns false for every other key,
// which the row leaves to its base class. UI thread.
bool handlePickerRowKey(QWidget& row, const QKeyEvent& event, const std::function<void()>& choose);

// Enter or the keypad's Enter on a focused button clicks it, as Space does (a held key once).
// Returns false for every other key. UI thread.
bool clickOnEnter(QAbstractButton& button, const QKeyEvent& event);

}  // namespace framework
