#include "framework/stores/auth_error_store.h"

namespace framework {

void AuthErrorStore::setPhone(const std::optional<QString>& error) {
    if (error == _phone) return;
    const bool had = hasErrorsInLogin();
    _phone = error;
    Q_EMIT phoneChanged();
    if (had != hasErrorsInLogin()) Q_EMIT hasErrorsInLoginChanged();
}

void AuthErrorStore::setPwd(const std::optional<QString>& error) {
    if (error == _pwd) return;
    _pwd = error;
    Q_EMIT pwdChanged();
}

void AuthErrorStore::setCode(const std::optional<QString>& error) {
    if (error == _code) return;
    const bool had = hasErrorsInLogin();
    _code = error;
    Q_EMIT codeChanged();
    if (had != hasErrorsInLogin()) Q_EMIT hasErrorsInLoginChanged();
}

}  // namespace framework
