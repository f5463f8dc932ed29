#include <QRegularExpression>

#include "framework/config/config.h"
#include "framework/core/log_redaction.h"
#include "framework/platform/fire_and_forget.h"
#include "framework/stores/auth_store.h"
#include "framework/stores/auth_store_logging.h"

namespace framework {

QCoro::Task<QString> AuthStore::sendSms(QString phone, QString inviteCode, bool needRegister) {
    const QString text = co_await _repository->sendSms(std::move(phone), std::move(inviteCode),
                                                       _merchant, needRegister);
    qCDebug(lcAuthStore).noquote() << "SMS sent: " + truncatedForLog(redactSecrets(text), 200);
    co_return text;
}

QCoro::Task<VerifySmsResp> AuthStore::verifySms() {
    VerifySmsResp reply = co_await _repository->verifySms(
        _phone, _code, Config::userType, Config::needReview, _inviteCode, _merchant);
    co_await _onLoginSuccess(reply);
    co_return reply;
}

QCoro::Task<VerifySmsResp> AuthStore::loginByPwd(QString phone, QString password) {
    VerifySmsResp reply =
        co_await _repository->loginByPwd(std::move(phone), std::move(password), Config::userType,
                                         Config::needReview, _inviteCode, _merchant);
    co_await _onLoginSuccess(reply);
    co_return reply;
}

QCoro::Task<VerifySmsResp> AuthStore::loginByAccount(QString account, QString password) {
    VerifySmsResp reply = co_await _repository->loginByAccount(
        std::move(account), std::move(password), Config::userType, Config::needReview, _inviteCode,
        _merchant);
    co_await _onLoginSuccess(reply);
    co_return reply;
}

QCoro::Task<VerifySmsResp> AuthStore::registerByPwd(QString phone, QString password,
                                                    QString nickName, int age, int gender,
                                                    QString workUnit) {
    VerifySmsResp reply = co_await _repository->registerByPwd(
        std::move(phone), std::move(password), Config::userType, Config::needReview, _merchant,
        std::move(nickName), age, gender, std::move(workUnit), Config::productLine);
    co_await _onLoginSuccess(reply);
    co_return reply;
}

QCoro::Task<UserInfo> AuthStore::updateNickName(QString nickName) {
    UserInfo info = co_await _repository->updateNickName(std::move(nickName));
    fireAndForget(setUserInfo(info), QStringLiteral("storing userInfo"));
    co_return info;
}

void AuthStore::setChecked(bool checked) {
    if (_checked == checked) return;
    _checked = checked;
    Q_EMIT checkedChanged();
}

void AuthStore::setPhone(const QString& phone) {
    if (_phone == phone) return;
    _phone = phone;
    Q_EMIT phoneChanged();
}

void AuthStore::setCode(const QString& code) {
    if (_code == code) return;
    _code = code;
    Q_EMIT codeChanged();
}

void AuthStore::setInviteCode(const QString& inviteCode) {
    if (_inviteCode == inviteCode) return;
    _inviteCode = inviteCode;
    Q_EMIT inviteCodeChanged();
}

void AuthStore::setMerchant(const QString& merchant) {
    if (_merchant == merchant) return;
    _merchant = merchant;
    Q_EMIT merchantChanged();
}

void AuthStore::validatePhone(const QString& value) {
    if (value.isEmpty()) {
        _errorStore.setPhone(Config::isInternal ? QStringLiteral("请输入账号")
                                                : QStringLiteral("请输入手机号码"));
        return;
    }
    // Internal environments sign in with any account name.
    if (Config::isInternal) {
        _errorStore.setPhone(std::nullopt);
        return;
    }
    static const QRegularExpression mobile(QStringLiteral("^1[0-9]{10}$"));
    if (mobile.match(value).hasMatch()) {
        _errorStore.setPhone(std::nullopt);
    } else {
        _errorStore.setPhone(QStringLiteral("请输入正确的手机号码"));
    }
}

void AuthStore::validateCode(const QString& value) {
    if (value.isEmpty()) {
        _errorStore.setCode(QStringLiteral("请输入验证码"));
        return;
    }
    // SMS codes are digits only.
    static const QRegularExpression digits(QStringLiteral("^[0-9]+$"));
    if (digits.match(value).hasMatch()) {
        _errorStore.setCode(std::nullopt);
    } else {
        _errorStore.setCode(QStringLiteral("请输入正确的验证码"));
    }
}

}  // namespace framework
