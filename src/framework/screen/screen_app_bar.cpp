#include "framework/screen/screen_app_bar.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>

#include "framework/theme/app_theme.h"
#include "framework/widgets/back_arrow_button.h"

namespace framework {

ScreenAppBar::ScreenAppBar(QString title, Options options, QWidget* parent) : QWidget(parent) {
    const ThemeTokens& t = AppTheme::tokens();
    setFixedHeight(56);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(12, 0, 16, 0);
    row->setSpacing(8);
    if (options.back) {
        _back = new BackArrowButton(this);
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
