#pragma once

#include <QObject>
#include <QString>
#include <optional>

namespace framework {

// Keeps the screen awake while held (a playing video): asks the session's
// org.freedesktop.ScreenSaver to inhibit sleep and releases the inhibition on release() or
// destruction. Without that service nothing happens; the calls never block. UI thread only.
class ScreenSleepInhibitor : public QObject {
    Q_OBJECT
public:
    explicit ScreenSleepInhibitor(QString reason, QObject* parent = nullptr);
    ~ScreenSleepInhibitor() override;

    void hold();
    void release();
    bool isHeld() const { return _wanted; }

private:
    void uninhibit(quint32 cookie);

    QString _reason;
    bool _wanted = false;
    bool _pending = false;
    std::optional<quint32> _cookie;
};

}  // namespace framework
