#include "framework/platform/password_rule.h"

#include <QRegularExpression>

namespace framework {

bool PasswordRule::lengthAccepted(const QString& password) {
    return password.size() >= minLength && password.size() <= maxLength;
}

bool PasswordRule::charactersAccepted(const QString& password) {
    static const QRegularExpression allowed(
        QStringLiteral(R"(^[a-zA-Z0-9!@#$%^&*()_+={}\[\]:;"<>,.?/-]*$)"));
    return allowed.match(password).hasMatch();
}

InputFilter PasswordRule::allowedCharacters() {
    return [](const QString& oldText, const QString& newText) {
        return charactersAccepted(newText) ? newText : oldText;
    };
}

}  // namespace framework
