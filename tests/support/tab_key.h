#pragma once

#include <QStringList>

class QPlainTextEdit;
class QWidget;

namespace testing_support {

// Whether Tab pressed in `field` moves the keyboard focus on and leaves its text as it was, as
// in a one-line field. Activates the field's window first.
bool tabLeavesField(QPlainTextEdit* field);

// The object names of the controls that have the keyboard focus from `first` on, as Tab moves
// it `steps` times: `first`'s own name, then one name a press.
QStringList tabOrderFrom(QWidget* first, qsizetype steps);

}  // namespace testing_support
