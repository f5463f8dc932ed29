#include "framework/screen/screen_app_bar.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>

#include "framework/platform/router.h"
#include "framework/theme/app_theme.h"

namespace framework {

ScreenAppBar::ScreenAppBar(QString title, Options options, QWidget* parent) : QWidget(parent) {
    const ThemeTokens& t = AppTheme::tokens();
    setFixedHeight(56);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(12, 0, 16, 0);
    row->setSpacing(8);
    if (options.back) {
        _back = new QToolButton(this);
        _back->setText(QStringLiteral("‹"));
        _back->setAutoRaise(true);
        _back->setStyleSheet(QStringLiteral("font-size: 26px;"));
        connect(_back, &QToolButton::clicked, this, [this] {
            if (Router* router = Router::of(this); router && router->canPop()) router->pop();
        });
        row->addWidget(_back);
    }
    _title = new QLabel(std::move(title), this);
    _title->setStyleSheet(options.boldBlueTitle
                              ? QStringLiteral("font-size: 20px; font-weight: 700; color: %1;")
                                    .arg(t.primaryColor.name())
                              : QStringLiteral("font-size: 18px; font-weight: 600;"));
    row->addWidget(_title);
    row->addStretch(1);
    for (QWidget* action : options.actions) row->addWidget(action);
}

}  // namespace framework
