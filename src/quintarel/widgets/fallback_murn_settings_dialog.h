#pragma once

#include <QDialog>
#include <QPointer>

#include "quintarel/widgets/murn_settings_dialog.h"

class QTabWidget;

namespace quintarel {

// The settings dialog until the Murn pages bring theirs: the tabs "专长" (SkillsPanel) and
// "工具箱" (PluginsPanel) over the locator's hub services. show() opens one dialog over the
// context's window (at most one at a time) and returns at once. UI thread.
class FallbackMurnSettingsDialog : public MurnSettingsDialog {
public:
    void show(QWidget* context) override;
    // The open dialog, or null.
    QDialog* dialog() const { return _dialog; }

    static QTabWidget* tabsOf(QDialog* dialog);

private:
    QPointer<QDialog> _dialog;
};

}  // namespace quintarel
