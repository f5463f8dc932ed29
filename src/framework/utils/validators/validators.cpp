#include "framework/utils/validators/validators.h"

#include <QRegularExpression>

namespace framework {

namespace {

// "$" in these patterns means the end of the text, not a last line break before it.
bool matchesWhole(const QRegularExpression& pattern, const QString& text) {
    const QRegularExpressionMatch match = pattern.match(text);
    return match.hasMatch() && match.capturedEnd() == text.size();
}

}  // namespace

bool isNumber(const QString& text) {
    if (text.isEmpty()) return false;
    // The platform's real-number parser: blanks around the number, NaN and Infinity included.
    const QString trimmed = text.trimmed();
    static const QRegularExpression number(
        QStringLiteral(R"(^([+-]?(\d+\.?\d*|\.\d+)([eE][+-]?\d+)?|NaN|[+-]?Infinity)$)"));
    return matchesWhole(number, trimmed);
}

bool isEnglish(const QString& text) {
    static const QRegularExpression pattern(QStringLiteral("^[a-zA-Z]+$"));
    return matchesWhole(pattern, text);
}

bool isChinese(const QString& text) {
    static const QRegularExpression pattern(QStringLiteral(R"(^[\x{4E00}-\x{9FA5}]+$)"));
    return matchesWhole(pattern, text);
}

bool isEmail(const QString& text) {
    static const QRegularExpression pattern(QStringLiteral(
        R"re(^((([a-z]|\d|[!#\$%&'*\+\-\/=\?\^_`{\|}~]|[\x{00A0}-\x{D7FF}\x{F900}-\x{FDCF}\x{FDF0}-\x{FFEF}])+(\.([a-z]|\d|[!#\$%&'\*\+\-\/=\?\^_`{\|}~]|[\x{00A0}-\x{D7FF}\x{F900}-\x{FDCF}\x{FDF0}-\x{FFEF}])+)*)|((\x22)((((\x20|\x09)*(\x0d\x0a))?(\x20|\x09)+)?(([\x01-\x08\x0b\x0c\x0e-\x1f\x7f]|\x21|[\x23-\x5b]|[\x5d-\x7e]|[\x{00A0}-\x{D7FF}\x{F900}-\x{FDCF}\x{FDF0}-\x{FFEF}])|(\\([\x01-\x09\x0b\x0c\x0d-\x7f]|[\x{00A0}-\x{D7FF}\x{F900}-\x{FDCF}\x{FDF0}-\x{FFEF}]))))*(((\x20|\x09)*(\x0d\x0a))?(\x20|\x09)+)?(\x22)))@((([a-z]|\d|[\x{00A0}-\x{D7FF}\x{F900}-\x{FDCF}\x{FDF0}-\x{FFEF}])|(([a-z]|\d|[\x{00A0}-\x{D7FF}\x{F900}-\x{FDCF}\x{FDF0}-\x{FFEF}])([a-z]|\d|-|\.|_|~|[\x{00A0}-\x{D7FF}\x{F900}-\x{FDCF}\x{FDF0}-\x{FFEF}])*([a-z]|\d|[\x{00A0}-\x{D7FF}\x{F900}-\x{FDCF}\x{FDF0}-\x{FFEF}])))\.)+(([a-z]|[\x{00A0}-\x{D7FF}\x{F900}-\x{FDCF}\x{FDF0}-\x{FFEF}])|(([a-z]|[\x{00A0}-\x{D7FF}\x{F900}-\x{FDCF}\x{FDF0}-\x{FFEF}])([a-z]|\d|-|\.|_|~|[\x{00A0}-\x{D7FF}\x{F900}-\x{FDCF}\x{FDF0}-\x{FFEF}])*([a-z]|[\x{00A0}-\x{D7FF}\x{F900}-\x{FDCF}\x{FDF0}-\x{FFEF}])))$)re"));
    return matchesWhole(pattern, text.toLower());
}

bool isMobile(const QString& text) {
    static const QRegularExpression pattern(QStringLiteral(R"(^1[3456789]\d{9}$)"));
    return matchesWhole(pattern, text);
}

bool isPassword(const QString& text) {
    static const QRegularExpression pattern(
        QStringLiteral(R"(^(?=.*[A-Za-z])(?=.*\d)[A-Za-z\d]{8,}$)"));
    return matchesWhole(pattern, text);
}

bool isEnAndNum(const QString& text) {
    static const QRegularExpression pattern(QStringLiteral("^[a-zA-Z0-9]+$"));
    return matchesWhole(pattern, text);
}

}  // namespace framework
