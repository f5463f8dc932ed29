#pragma once

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QKeyEvent>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QVariant>
#include <QWidget>
#include <functional>

#include "framework/config/application.h"
#include "framework/theme/app_theme.h"
#include "support/run_task.h"
#include "support/shown_dialog.h"

namespace testing_support {

// Records what is emitted on the app event bus under the given names, in order.
class EventRecorder {
public:
    explicit EventRecorder(QStringList names = {
                               QStringLiteral("routerGo"), QStringLiteral("routerPush"),
                               QStringLiteral("toast"), QStringLiteral("loginSuccess"),
                               QStringLiteral("onAuthFail"), QStringLiteral("relogin"),
                               QStringLiteral("versionUpdate"), QStringLiteral("refreshNetwork")}) {
        for (const QString& name : names) {
            const auto handle = framework::Application::on(
                name,
                [this, name](const QVariant& argument) {
                    events.append({name, argument});
                },
                true);
            _handles.append({name, handle});
        }
    }
    ~EventRecorder() {
        for (const auto& [name, handle] : _handles) framework::Application::off(name, handle);
    }
    EventRecorder(const EventRecorder&) = delete;
    EventRecorder& operator=(const EventRecorder&) = delete;

    // The arguments emitted under `name`, as texts.
    QStringList texts(const QString& name) const {
        QStringList out;
        for (const auto& [n, argument] : events) {
            if (n == name) out << argument.toString();
        }
        return out;
    }
    int count(const QString& name) const { return static_cast<int>(texts(name).size()); }
    // "name" or "name:argument" for each event, for asserting on the order.
    QStringList sequence() const {
        QStringList out;
        for (const auto& [n, argument] : events) {
            out << (argument.isValid() ? n + QLatin1Char(':') + argument.toString() : n);
        }
        return out;
    }
    void clear() { events.clear(); }

    QList<QPair<QString, QVariant>> events;

private:
    QList<QPair<QString, framework::EventBus::Handle>> _handles;
};

// Types the text into the widget one character at a time, as a keyboard with an input method
// would (QTest::keyClicks takes only ASCII).
inline void typeText(QWidget* widget, const QString& text) {
    for (const QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(widget, &press);
        QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(widget, &release);
    }
}

// Runs `act` on the dialog of type W as soon as it is shown (polling for up to ten seconds).
template <class W>
void whenShown(std::function<void(W*)> act, int attempts = 2000) {
    QTimer::singleShot(5, [act, attempts] {
        if (W* found = shownDialog<W>()) return act(found);
        if (attempts > 0) whenShown<W>(act, attempts - 1);
    });
}

// Shows the screen at the window's size (1280 × 800) in the light theme, lets pending layout
// and animations settle, and writes test-output/screens/<name>.png beside the test binary for
// a reviewer.
inline QImage saveScreenPreview(QWidget* screen, const QString& name,
                                QSize size = QSize(1280, 800)) {
    framework::AppTheme::instance().install(framework::Brightness::Light);
    screen->resize(size);
    screen->show();
    waitUntil([] { return false; }, std::chrono::milliseconds(500));
    const QImage image = screen->grab().toImage();
    const QString dir =
        QCoreApplication::applicationDirPath() + QStringLiteral("/test-output/screens");
    QDir().mkpath(dir);
    image.save(dir + QLatin1Char('/') + name + QStringLiteral(".png"));
    return image;
}

}  // namespace testing_support
