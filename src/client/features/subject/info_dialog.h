#pragma once

#include <QString>

#include "framework/widgets/dialogs.h"

namespace client {

// Shows `message` in the application's information dialog and returns at once; the dialog's
// answer is not needed. UI thread.
void showInfoDialog(const QString& message,
                    framework::DialogType type = framework::DialogType::normal);

}  // namespace client
