#pragma once

#include <QString>

namespace framework {

// Keeps phone numbers out of log lines the way secrets are kept out: each mobile number (11
// digits beginning with 1, optionally after "86" or "+86", not part of a longer run of digits)
// becomes asterisks followed by its last four digits.
QString maskPhoneNumbers(const QString& text);

}  // namespace framework
