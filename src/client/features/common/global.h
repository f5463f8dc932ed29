#pragma once

#include <QCoroTask>
#include <QString>
#include <QVariant>
#include <functional>
#include <optional>

#include "framework/widgets/dialogs.h"

namespace client {

// App-wide helpers for code without a widget at hand (stores, services, event handlers). They
// reach the window through the root navigator (rootNavigatorKey()); before it exists,
// navigation prints a debug line and does nothing.
class Global {
public:
    Global() = delete;

    // Replaces the current location: switching sidebar destinations, the login gate. `extra`
    // is the route's extra object.
    static void go(const QString& path, const QVariant& extra = {});
    // Opens a page the user returns from; completes with the value it is popped with, at once
    // with nothing when there is no navigator yet.
    static QCoro::Task<QVariant> push(QString path, QVariant extra = {});
    // A toast at the top centre of the window, unless the same text was shown less than
    // 3000 ms ago; then the toast still showing that text flashes and stays (ToastCard::renew).
    // An error's "Exception: " prefixes are not shown (framework::withoutExceptionPrefixes).
    static void showSnackBar(const QString& message);
    // `title` with the message and the buttons `confirmButtonText` and "取消"; each button closes
    // the dialog, then calls its callback. Completes with true, false, or nothing when the
    // dialog was dismissed (then neither callback runs). Call only once the window exists.
    static QCoro::Task<std::optional<bool>> showConfirm(
        QString message, std::function<void()> onConfirm, std::function<void()> cancel = {},
        QString confirmButtonText = QStringLiteral("确定"),
        framework::DialogType dialogType = framework::DialogType::normal,
        QString title = QStringLiteral("提示"));
    // The message with the kind's icon and one button "确定", which closes the dialog and then
    // calls `onClose`. Completes with true, or nothing when the dialog was dismissed.
    static QCoro::Task<std::optional<bool>> showInfo(
        QString message, std::function<void()> onClose,
        framework::DialogType dialogType = framework::DialogType::normal);
};

}  // namespace client
