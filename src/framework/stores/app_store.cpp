#include "framework/stores/app_store.h"

#include <QLoggingCategory>
#include <QTimer>

#include "framework/core/clock.h"
#include "framework/core/log_redaction.h"

Q_LOGGING_CATEGORY(lcAppStore, "framework.store.app")

namespace framework {

AppStore::AppStore(QObject* parent) : QObject(parent) {}

void AppStore::appendLog(const QString& text) {
    if (text.isEmpty()) return;
    if (text.size() > kMaxLogEntryChars) {
        qCWarning(lcAppStore) << "in-app log entry of" << text.size() << "characters not kept";
        return;
    }
    const QString entry = QStringLiteral("\n ----- [") +
                          Clock::now().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")) +
                          QStringLiteral("] ----- \n ") + redactSecrets(text);
    _logs += entry;
    _entrySizes.push_back(entry.size());
    if (qsizetype(_entrySizes.size()) > kMaxLogEntries) {
        _logs.remove(0, _entrySizes.front());
        _entrySizes.pop_front();
    }
    Q_EMIT logsChanged();
}

void AppStore::setLogs(const QString& logs) {
    _logs = logs;
    _entrySizes.clear();
    if (!logs.isEmpty()) _entrySizes.push_back(logs.size());
    Q_EMIT logsChanged();
}

void AppStore::setTabIndex(int index) {
    if (_tabIndex == index) return;
    _tabIndex = index;
    Q_EMIT tabIndexChanged();
}

void AppStore::setShowNavBar(bool show) {
    if (_building > 0) {
        QTimer::singleShot(0, this, [this, show] { applyShowNavBar(show); });
    } else {
        applyShowNavBar(show);
    }
}

void AppStore::setIsSmallScreen() {
    if (_building > 0) {
        QTimer::singleShot(0, this, [this] { applySmallScreen(false); });
    } else {
        applySmallScreen(false);
    }
}

void AppStore::applyShowNavBar(bool show) {
    if (_showNavBar == show) return;
    _showNavBar = show;
    Q_EMIT showNavBarChanged();
}

void AppStore::applySmallScreen(bool small) {
    if (_isSmallScreen == small) return;
    _isSmallScreen = small;
    Q_EMIT isSmallScreenChanged();
}

void AppStore::setNetWorkEnabled(bool enabled) {
    if (_networkEnabled == enabled) return;
    _networkEnabled = enabled;
    Q_EMIT networkEnabledChanged();
}

void AppStore::setKeyboardVisible(bool visible) {
    if (_keyboardVisible == visible) return;
    _keyboardVisible = visible;
    Q_EMIT keyboardVisibleChanged();
}

QString AppStore::toString() const {
    const auto flag = [](bool b) { return b ? QStringLiteral("true") : QStringLiteral("false"); };
    return QStringLiteral("logs: ") + _logs + QStringLiteral(",\nupdateChecked: ") +
           flag(updateChecked()) + QStringLiteral(",\ntabIndex: ") + QString::number(_tabIndex) +
           QStringLiteral(",\nshowNavBar: ") + flag(_showNavBar) +
           QStringLiteral(",\nsidebarIconOnly: ") + flag(sidebarIconOnly()) +
           QStringLiteral(",\nisSmallScreen: ") + flag(_isSmallScreen) +
           QStringLiteral(",\nkeyboardVisible: ") + flag(_keyboardVisible) +
           QStringLiteral(",\nnetworkEnabled: ") + flag(_networkEnabled) +
           QStringLiteral(",\nisVirtualMode: ") + flag(isVirtualMode()) + QStringLiteral("\n    ");
}

}  // namespace framework
