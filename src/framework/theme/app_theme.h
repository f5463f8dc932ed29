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

    // The tokens of the installed theme (the light one until something is installed). In a
    // thread that holds its own copy (holdTokensInThisThread), that copy.
    static const ThemeTokens& tokens();
    // Copies the installed theme's tokens for the calling thread, which reads that copy from
    // tokens() until it calls this again: a worker that paints what the UI thread would calls it
    // before each piece of work, and never sees a theme change half made. Any thread.
    static void holdTokensInThisThread();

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
