#include "framework/theme/app_theme.h"

#include <QApplication>
#include <QMutex>
#include <QPalette>
#include <QPointer>
#include <QStyle>
#include <optional>

#include "framework/extensions/text_style_extension.h"
#include "framework/theme/focus_ring_style.h"

namespace framework {

namespace {

// Guards the installed tokens while the UI thread replaces them and another thread copies them.
QMutex& tokensMutex() {
    static QMutex mutex;
    return mutex;
}

thread_local std::optional<ThemeTokens> heldTokens;

const QPalette& platformPalette() {
    // Captured once, before install() replaces the application palette.
    static const QPalette palette = QApplication::palette();
    return palette;
}

}  // namespace

const ThemeTokens& AppTheme::tokens() { return heldTokens ? *heldTokens : instance()._data.tokens; }

void AppTheme::holdTokensInThisThread() {
    const QMutexLocker lock(&tokensMutex());
    heldTokens = instance()._data.tokens;
}

AppTheme& AppTheme::instance() {
    static AppTheme* theme = new AppTheme();
    return *theme;
}

AppTheme::AppTheme() : _data(theme(Brightness::Light)) {}

Brightness AppTheme::systemBrightness() {
    const QPalette& p = platformPalette();
    return p.color(QPalette::Window).lightness() < p.color(QPalette::WindowText).lightness()
               ? Brightness::Dark
               : Brightness::Light;
}

void AppTheme::install(Brightness brightness) {
    platformPalette();
    {
        ResearchThemeData data = theme(brightness);
        const QMutexLocker lock(&tokensMutex());
        _data = std::move(data);
    }
    // Before the style sheet, which wraps whatever style the application has. The application
    // owns the style; the pointer clears when something else replaces it.
    static QPointer<FocusRingStyle> style;
    if (!style) {
        style = new FocusRingStyle();
        QApplication::setStyle(style);
    }
    style->setRingColor(_data.tokens.focusRing);
    QFont font = QApplication::font();
    font.setFamilies(defaultFontFamilies());
    QApplication::setFont(font);
    QApplication::setPalette(_data.palette);
    qApp->setStyleSheet(_data.styleSheet);
    Q_EMIT changed();
}

}  // namespace framework
