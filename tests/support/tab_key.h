#pragma once

class QPlainTextEdit;

namespace testing_support {

// Whether Tab pressed in `field` moves the keyboard focus on and leaves its text as it was, as
// in a one-line field. Activates the field's window first.
bool tabLeavesField(QPlainTextEdit* field);

}  // namespace testing_support
