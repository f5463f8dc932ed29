#pragma once

#include <QObject>
#include <QString>
#include <optional>

namespace framework {

// The error texts of the login form's fields, written by AuthStore's validation; none means
// the field is fine.
class AuthErrorStore : public QObject {
    Q_OBJECT
    Q_PROPERTY(std::optional<QString> phone READ phone WRITE setPhone NOTIFY phoneChanged)
    Q_PROPERTY(std::optional<QString> pwd READ pwd WRITE setPwd NOTIFY pwdChanged)
    Q_PROPERTY(std::optional<QString> code READ code WRITE setCode NOTIFY codeChanged)
    Q_PROPERTY(bool hasErrorsInLogin READ hasErrorsInLogin NOTIFY hasErrorsInLoginChanged)

public:
    explicit AuthErrorStore(QObject* parent = nullptr) : QObject(parent) {}

    const std::optional<QString>& phone() const { return _phone; }
    const std::optional<QString>& pwd() const { return _pwd; }
    const std::optional<QString>& code() const { return _code; }
    // The phone or the code field has an error.
    bool hasErrorsInLogin() const { return _phone.has_value() || _code.has_value(); }

    void setPhone(const std::optional<QString>& error);
    void setPwd(const std::optional<QString>& error);
    void setCode(const std::optional<QString>& error);

Q_SIGNALS:
    void phoneChanged();
    void pwdChanged();
    void codeChanged();
    void hasErrorsInLoginChanged();

private:
    std::optional<QString> _phone;
    std::optional<QString> _pwd;
    std::optional<QString> _code;
};

}  // namespace framework
