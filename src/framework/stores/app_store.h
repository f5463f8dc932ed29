#pragma once

#include <QObject>
#include <QString>
#include <deque>

#include "framework/data/network/in_app_log.h"

namespace framework {

// Application-wide interface state: the in-app log, the selected sidebar tab, whether the shell
// is shown, the screen size class, keyboard visibility and network reachability.
class AppStore : public QObject, public InAppLog {
    Q_OBJECT
    Q_PROPERTY(QString logs READ logs WRITE setLogs NOTIFY logsChanged)
    Q_PROPERTY(bool updateChecked READ updateChecked CONSTANT)
    Q_PROPERTY(int tabIndex READ tabIndex WRITE setTabIndex NOTIFY tabIndexChanged)
    Q_PROPERTY(bool showNavBar READ showNavBar NOTIFY showNavBarChanged)
    Q_PROPERTY(bool sidebarIconOnly READ sidebarIconOnly CONSTANT)
    Q_PROPERTY(bool isSmallScreen READ isSmallScreen NOTIFY isSmallScreenChanged)
    Q_PROPERTY(bool isDesktop READ isDesktop NOTIFY isSmallScreenChanged)
    Q_PROPERTY(bool keyboardVisible READ keyboardVisible WRITE setKeyboardVisible NOTIFY
                   keyboardVisibleChanged)
    Q_PROPERTY(bool networkEnabled READ networkEnabled WRITE setNetWorkEnabled NOTIFY
                   networkEnabledChanged)
    Q_PROPERTY(bool isVirtualMode READ isVirtualMode CONSTANT)

public:
    // Entries beyond this many drop the oldest; longer entries are not kept at all.
    static constexpr qsizetype kMaxLogEntries = 500;
    static constexpr qsizetype kMaxLogEntryChars = 10000;

    // While one exists, a frame is being built: shell flag changes wait until it is done.
    class BuildScope {
    public:
        explicit BuildScope(AppStore& store) : _store(store) { ++_store._building; }
        ~BuildScope() { --_store._building; }
        BuildScope(const BuildScope&) = delete;
        BuildScope& operator=(const BuildScope&) = delete;

    private:
        AppStore& _store;
    };

    explicit AppStore(QObject* parent = nullptr);

    const QString& logs() const { return _logs; }
    bool updateChecked() const { return false; }
    int tabIndex() const { return _tabIndex; }
    bool showNavBar() const { return _showNavBar; }
    bool sidebarIconOnly() const { return false; }
    bool isSmallScreen() const { return _isSmallScreen; }
    bool isDesktop() const { return !_isSmallScreen; }
    bool keyboardVisible() const { return _keyboardVisible; }
    bool networkEnabled() const { return _networkEnabled; }
    bool isVirtualMode() const { return false; }

    void appendLog(const QString& text) override;
    // Replaces the whole log (the log viewer clears it with an empty text).
    void setLogs(const QString& logs);
    void setTabIndex(int index);
    void setShowNavBar(bool show);
    // The shell was built: the window is a desktop one.
    void setIsSmallScreen();
    void setNetWorkEnabled(bool enabled);
    void setKeyboardVisible(bool visible);

    QString toString() const;

Q_SIGNALS:
    void logsChanged();
    void tabIndexChanged();
    void showNavBarChanged();
    void isSmallScreenChanged();
    void keyboardVisibleChanged();
    void networkEnabledChanged();

private:
    void applyShowNavBar(bool show);
    void applySmallScreen(bool small);

    QString _logs;
    std::deque<qsizetype> _entrySizes;
    int _tabIndex = 0;
    bool _showNavBar = true;
    bool _isSmallScreen = true;
    bool _keyboardVisible = false;
    bool _networkEnabled = true;
    int _building = 0;
};

}  // namespace framework
