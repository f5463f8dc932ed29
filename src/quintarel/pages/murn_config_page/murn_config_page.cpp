#include "quintarel/pages/murn_config_page/murn_config_page.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "framework/platform/kit_icon.h"
#include "framework/platform/router.h"
#include "framework/widgets/back_arrow_button.h"
#include "quintarel/widgets/hub/hub_category_style.h"

namespace quintarel {

namespace {

const QColor kConfigPageBlue(0xFF438AFFu);

}  // namespace

MurnConfigPage::MurnConfigPage(qint64 murnId, MurnConfigServices services,
                               AskNewWorkspace askNewWorkspace, QWidget* parent)
    : QWidget(parent), _murnId(murnId) {
    setObjectName(QStringLiteral("murnConfigPage"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* bar = new QWidget(this);
    bar->setFixedHeight(56);
    auto* line = new QHBoxLayout(bar);
    line->setContentsMargins(12, 0, 16, 0);
    line->addWidget(new framework::BackArrowButton(bar));
    _icon = new QLabel(bar);
    line->addWidget(_icon);
    _title = new QLabel(bar);
    _title->setObjectName(QStringLiteral("murnConfigTitle"));
    _title->setStyleSheet(QStringLiteral("font-size: 18px; font-weight: 600;"));
    line->addWidget(_title, 1);
    column->addWidget(bar);
    _form = new MurnConfigForm(std::move(services), MurnConfigFormMode::page, murnId,
                               std::move(askNewWorkspace), this);
    column->addWidget(_form, 1);
    connect(_form, &MurnConfigForm::shownChanged, this, &MurnConfigPage::updateTitle);
    connect(_form, &MurnConfigForm::closeRequested, this, [this] {
        if (auto* router = framework::Router::of(this)) router->pop();
    });
    updateTitle();
}

QString MurnConfigPage::title() const { return _title->text(); }

void MurnConfigPage::updateTitle() {
    const std::optional<models::MurnProfile> murn = _form->murn();
    _icon->setVisible(murn.has_value());
    if (!murn) {
        _title->setText(QStringLiteral("助理配置"));
        return;
    }
    _icon->setPixmap(
        framework::kitIconPixmap(hubResIconName(framework::ResIcons::value(murn->icon)),
                                 kConfigPageBlue, 24, devicePixelRatioF()));
    _title->setText(murn->name + QStringLiteral(" · 配置"));
}

}  // namespace quintarel
