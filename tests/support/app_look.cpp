#include "support/app_look.h"

#include <QApplication>

#include "framework/theme/app_theme.h"

namespace testing_support {

AppThemeInstalled::AppThemeInstalled()
    : _palette(QApplication::palette()),
      _font(QApplication::font()),
      _styleSheet(qApp->styleSheet()) {
    framework::AppTheme::instance().install(framework::Brightness::Light);
}

AppThemeInstalled::~AppThemeInstalled() {
    QApplication::setPalette(_palette);
    QApplication::setFont(_font);
    qApp->setStyleSheet(_styleSheet);
}

}  // namespace testing_support
