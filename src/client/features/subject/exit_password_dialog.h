#pragma once

#include <QString>
#include <functional>
#include <memory>

class QWidget;

namespace framework {
class AuthApi;
class AuthStore;
}  // namespace framework

namespace client {

// The way out of the kiosk: a dialog over `parent` that a click outside does not close, titled
// `title`, with `prompt` and a password field showing "•" (Enter acts as "确认"). "确认" with an
// empty field toasts "请输入密码"; otherwise `api` checks the password of `auth`'s account and
// a wrong one, or a failed check, toasts "密码错误" and keeps the dialog. An accepted password
// closes the dialog, then runs `onVerified`. The password is sent only in that check and never
// logged. UI thread.
void showExitPasswordDialog(QWidget* parent, std::shared_ptr<framework::AuthApi> api,
                            std::shared_ptr<framework::AuthStore> auth, const QString& title,
                            const QString& prompt, std::function<void()> onVerified);

}  // namespace client
