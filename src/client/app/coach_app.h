#pragma once

#include <QCoroTask>
#include <QWidget>
#include <chrono>
#include <memory>

#include "client/app/app_events.h"

namespace framework {
class LanguageStore;
}

namespace client {

class MainWindow;

// The root widget: it opens the local SQLite files, wires the app's event handlers, follows the
// edition and the application's foreground state, and shows the router's pages inside `window`,
// whose close it intercepts to ask "确定退出吗？" first (naming the unsaved work marked in
// framework::UnsavedWork, the keyboard on "取消"); a request to end the application from
// outside (MainWindow::exitRequested) exits as a confirmed close does.
class CoachApp : public QWidget {
    Q_OBJECT
public:
    // `exitLimit`: the longest the in-hospital exit waits for its logout, under a veil inside
    // the window; it exits as soon as the logout is done.
    CoachApp(MainWindow* window, std::chrono::milliseconds exitLimit);
    ~CoachApp() override;

    AppEvents& events() { return _events; }

    // The close button's handler: asks, then exits as the environment wants.
    void onWindowClose();

private:
    void initState();
    void build();
    void onApplicationStateChanged(Qt::ApplicationState state);
    void onChangeLanguage(const QVariant& code);
    QCoro::Task<> exitApplication();

    MainWindow* _window;
    std::chrono::milliseconds _exitLimit;
    std::shared_ptr<framework::LanguageStore> _languageStore;
    AppEvents _events;
    framework::EventBus::Handle _changeLanguageHandle = 0;
    bool _closing = false;
    bool _exiting = false;
};

}  // namespace client
