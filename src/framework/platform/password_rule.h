#pragma once

#include <QString>

#include "framework/platform/input_filter.h"

namespace framework {

// The one rule for a password: 6 to 15 characters, letters, digits and the punctuation the
// backend takes. A new password (registration, the password sheet) is checked against it before
// it is sent, and the login form asks for the same, so no form accepts a password another
// refuses.
struct PasswordRule {
    static constexpr int minLength = 6;
    static constexpr int maxLength = 15;

    static bool lengthAccepted(const QString& password);
    static bool charactersAccepted(const QString& password);
    // Keeps a typed change only while the whole text stays within the allowed characters.
    static InputFilter allowedCharacters();
};

}  // namespace framework
