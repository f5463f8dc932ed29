#pragma once

#include <QFont>
#include <QPalette>
#include <QString>

namespace testing_support {

// Installs the application's light theme (its palette, font and style sheet) while alive and puts
// back the ones the application had before. UI thread.
class AppThemeInstalled {
public:
    AppThemeInstalled();
    ~AppThemeInstalled();
    AppThemeInstalled(const AppThemeInstalled&) = delete;
    AppThemeInstalled& operator=(const AppThemeInstalled&) = delete;

private:
    QPalette _palette;
    QFont _font;
    QString _styleSheet;
};

}  // namespace testing_support
