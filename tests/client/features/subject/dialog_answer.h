#pragma once

#include <QString>

namespace testing_support {

// Waits for a visible dialog with a visible button `button`, clicks it and answers the dialog's
// non-empty label texts, each followed by "|"; empty when none came.
QString answerDialog(const QString& button);

}  // namespace testing_support
