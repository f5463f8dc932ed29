#pragma once

#include <QCoroTask>
#include <QSize>

class QVBoxLayout;
class QWidget;

namespace framework {
class CommonAlertDialog;
}

namespace velmora {

// The frame the console's two step-by-step dialogs share: the installation preflight and the
// suite import. UI thread.

// The box on a screen of `screen` logical pixels: min(widest, width − 48) ×
// min(660, height × 0.85).
QSize harnessWizardBox(QSize screen, int widest);

// Fixes the dialog's content to `box` of the opener's window size (without an opener the primary
// screen's free area, without a screen 1280 × 800) and returns its column, 16 px in at the sides
// and 12 above and below, which holds one screen at a time.
QVBoxLayout* layOutHarnessWizard(framework::CommonAlertDialog* dialog, QWidget* opener,
                                 QSize (*box)(QSize));
// Puts `next` in the column in the place of `shown` (null at the start), which is hidden and
// deleted later.
void replaceHarnessWizardScreen(QVBoxLayout* frame, QWidget* shown, QWidget* next);
// Gives the keyboard to the first control inside the shown screen.
void focusHarnessWizardScreen(QWidget* screen);

// Shows the dialog made over `opener` (whose end closes it) and completes when it closed, after
// which the dialog is deleted.
QCoro::Task<> runHarnessWizard(framework::CommonAlertDialog* dialog, QWidget* opener);

}  // namespace velmora
