#include "quintarel/widgets/fallback_murn_settings_dialog.h"

#include <QTabWidget>
#include <QVBoxLayout>

#include "quintarel/widgets/hub/hub_services.h"
#include "quintarel/widgets/setting/widgets/plugins_panel.h"
#include "quintarel/widgets/setting/widgets/skills_panel.h"

namespace quintarel {

void FallbackMurnSettingsDialog::show(QWidget* context) {
    if (_dialog) {
        _dialog->raise();
        _dialog->activateWindow();
        return;
    }
    QWidget* window = context ? context->window() : nullptr;
    auto* dialog = new QDialog(window);
    dialog->setObjectName(QStringLiteral("murnSettingsDialog"));
    dialog->setWindowTitle(QStringLiteral("Murn 设置"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    auto* column = new QVBoxLayout(dialog);
    column->setContentsMargins(0, 0, 0, 0);
    auto* tabs = new QTabWidget(dialog);
    tabs->setObjectName(QStringLiteral("murnSettingsTabs"));
    const HubServices services = HubServices::fromLocator();
    tabs->addTab(new SkillsPanel(services, tabs), QStringLiteral("专长"));
    tabs->addTab(new PluginsPanel(services, tabs), QStringLiteral("工具箱"));
    column->addWidget(tabs);
    const QSize room = window ? window->size() : QSize(1280, 800);
    dialog->resize(qMin(960, room.width() - 48), qMin(680, room.height() - 64));
    _dialog = dialog;
    dialog->open();
}

QTabWidget* FallbackMurnSettingsDialog::tabsOf(QDialog* dialog) {
    return dialog ? dialog->findChild<QTabWidget*>(QStringLiteral("murnSettingsTabs")) : nullptr;
}

}  // namespace quintarel
