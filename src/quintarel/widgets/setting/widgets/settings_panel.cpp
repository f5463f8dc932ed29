#include "quintarel/widgets/setting/widgets/settings_panel.h"

#include <QVBoxLayout>

namespace quintarel {

SettingsPanel::SettingsPanel(MurnConfigServices services, AskNewWorkspace askNewWorkspace,
                             QWidget* parent)
    : QWidget(parent),
      _form(new MurnConfigForm(std::move(services), MurnConfigFormMode::panel, std::nullopt,
                               std::move(askNewWorkspace), this)) {
    setObjectName(QStringLiteral("settingsPanel"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(_form);
    connect(_form, &MurnConfigForm::closeRequested, this, &SettingsPanel::closeRequested);
}

}  // namespace quintarel
