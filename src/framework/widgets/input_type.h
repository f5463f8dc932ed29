#pragma once

#include <QString>

namespace framework {

// Checks a typed answer against the input kind of its card: 2 number, 3 English letters,
// 4 Chinese characters, 5 e-mail, 6 mobile number, 7 password, 8 letters and digits; any other
// kind takes free text. A failure is toasted.
class InputType {
public:
    static bool validate(const QString& text, int kind);
    // The media type named by the path's ending, in any letter case ("image/jpeg" for
    // ".jpg" and ".jpeg", …); "unknown" for an empty path or an ending not listed.
    static QString toMediaType(const QString& path);
};

}  // namespace framework
