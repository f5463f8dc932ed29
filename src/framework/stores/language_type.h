#pragma once

#include <QString>

namespace framework {

// The two forms of an edition: its code (upper case where offered to the user, lower case in
// namespaces and queries) and the integer language type that requests carry. Code converts
// between them only here.
class LanguageType {
public:
    // Never fails: "zh" follows the product line, anything unknown (the empty text included)
    // is 1.
    static int toType(const QString& code);
    // The lower-case code; "zh" for types without a code of their own and outside 0..25.
    static QString toCode(int type);
    // The text under which language pickers offer the type; empty for a type without a code.
    static QString pickerText(int type);
};

}  // namespace framework
