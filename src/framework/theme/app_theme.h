#pragma once

#include <QObject>

#include "framework/theme/research_theme.h"

namespace framework {

// The theme in force. Installing one hands its palette, style sheet and font to the application,
// and the first install its style (FocusRingStyle), so every widget is repolished;
// custom-painted widgets read tokens() when they paint.
class AppTheme : public QObject {
    Q_OBJECT
public:
    static AppTheme& instance();

    // The tokens of the installed theme (the light one until something is installed).
    static const ThemeTokens& tokens() { return instance()._data.tokens; }

    void install(Brightness brightness);
    Brightness brightness() const { return _data.tokens.brightness; }

    // The brightness of the desktop, read from the palette the platform gave the application
    // before ours replaced it.
    static Brightness systemBrightness();

signals:
    void changed();

private:
    AppTheme();
    ResearchThemeData _data;
};

}  // namespace framework
