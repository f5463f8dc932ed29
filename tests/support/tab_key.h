#pragma once

#include <QStringList>

class QPlainTextEdit;
class QWidget;

namespace testing_support {

// Shows `window` at the application's 1280 x 800 and waits until it is active, as the keyboard
// needs; false when it never becomes active.
bool showActive(QWidget& window);

// Whether Tab pressed in `field` moves the keyboard focus on and leaves its text as it was, as
// in a one-line field. Activates the field's window first.
bool tabLeavesField(QPlainTextEdit* field);

// The object names of the controls that have the keyboard focus from `first` on, as Tab moves
// it `steps` times: `first`'s own name, then one name a press.
QStringList tabOrderFrom(QWidget* first, qsizetype steps);

}  // namespace testing_support
