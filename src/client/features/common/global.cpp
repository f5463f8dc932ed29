#include "client/features/common/global.h"

#include <QDebug>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>
#include <memory>

#include "client/features/common/route_table.h"
#include "framework/core/phone_masking.h"
#include "framework/core/shown_error_text.h"
#include "framework/platform/owner_bound.h"
#include "framework/platform/toast_overlay.h"
#include "framework/platform/toast_repeat_filter.h"

namespace client {

namespace {

framework::Navigator* rootNavigator(const QString& path) {
    framework::Navigator* navigator = rootNavigatorKey().currentNavigator();
    if (!navigator) {
        qDebug().noquote() << "-------- rootNavigatorKey.currentContext is null, path: " +
                                  framework::maskPhoneNumbers(path) + " -------";
    }
    return navigator;
}

framework::ToastRepeatFilter& toastFilter() {
    static framework::ToastRepeatFilter filter;
    return filter;
}

}  // namespace

void Global::go(const QString& path, const QVariant& extra) {
    if (framework::Navigator* navigator = rootNavigator(path)) {
        navigator->router()->go(path, extra);
    }
}

QCoro::Task<QVariant> Global::push(QString path, QVariant extra) {
    framework::Navigator* navigator = rootNavigator(path);
    if (!navigator) co_return QVariant{};
    co_return co_await navigator->router()->push(std::move(path), std::move(extra));
}

void Global::showSnackBar(const QString& message) {
    // Errors joined into a toast read without their type's text form.
    const QString text = framework::withoutExceptionPrefixes(message);
    framework::Navigator* navigator = rootNavigatorKey().currentNavigator();
    if (!navigator) {
        qDebug().noquote() << "toast without a window: " + text;
        return;
    }
    framework::ToastOverlay* overlay = framework::ToastOverlay::of(navigator);
    if (!toastFilter().admit(text)) {
        // A repeat the filter holds back still shows that it was heard.
        for (framework::ToastCard* card : overlay->toasts()) {
            if (card->text() == text) card->renew();
        }
        return;
    }
    overlay->showToast(text);
}

QCoro::Task<std::optional<bool>> Global::showConfirm(
    QString message, std::function<void()> onConfirm, std::function<void()> cancel,
    QString confirmButtonText, framework::DialogType dialogType, QString title) {
    // The task is made before it is awaited: g++ 12 destroys a temporary of a co_await
    // expression twice, and the callbacks may own captured values.
    auto dialog = framework::showConfirm(rootNavigatorKey().currentNavigator(), std::move(message),
                                         {.cancel = std::move(cancel),
                                          .confirm = std::move(onConfirm),
                                          .confirmButtonText = std::move(confirmButtonText),
                                          .dialogType = dialogType,
                                          .title = std::move(title)});
    co_return co_await std::move(dialog);
}

QCoro::Task<std::optional<bool>> Global::showInfo(QString message, std::function<void()> onClose,
                                                  framework::DialogType dialogType) {
    framework::Navigator* navigator = rootNavigatorKey().currentNavigator();
    auto* content = new QWidget();
    auto* layout = new QVBoxLayout(content);
    layout->setSpacing(16);
    auto* icon = new QLabel(content);
    const auto pixmap = dialogType == framework::DialogType::error
                            ? QStyle::SP_MessageBoxCritical
                            : QStyle::SP_MessageBoxInformation;
    icon->setPixmap(content->style()->standardIcon(pixmap).pixmap(48, 48));
    icon->setAlignment(Qt::AlignCenter);
    auto* text = new QLabel(message, content);
    text->setWordWrap(true);
    text->setAlignment(Qt::AlignCenter);
    layout->addWidget(icon);
    layout->addWidget(text);
    auto* ok = new QPushButton(QStringLiteral("确定"));
    QPointer<framework::CommonAlertDialog> dialog = new framework::CommonAlertDialog(
        content, {ok}, nullptr, navigator ? navigator->window() : nullptr);
    QObject::connect(ok, &QPushButton::clicked, dialog, [dialog] { dialog->pop(true); });
    // Read as it closes, deleted after the wait: one deleted on close can be gone before the
    // wait resumes.
    auto confirmed = std::make_shared<bool>(false);
    QObject::connect(dialog, &QDialog::finished, dialog,
                     [dialog, confirmed] { *confirmed = dialog->popResult().toBool(); });
    framework::endWith(navigator, dialog, [dialog] { dialog->pop(); });
    dialog->open();
    // A dialog destroyed meanwhile is mid-destruction here: nothing is read from it.
    if (co_await framework::signalOrGone(dialog.data(), &QDialog::finished)) dialog->deleteLater();
    if (!*confirmed) co_return std::nullopt;
    if (onClose) onClose();
    co_return true;
}

}  // namespace client
