#pragma once

#include <QRegularExpression>
#include <QString>
#include <functional>

namespace framework {

// Rewrites typed text before an input takes it: returns the text to keep.
using InputFilter = std::function<QString(const QString& oldText, const QString& newText)>;

class InputFilters {
public:
    // Keeps only the characters that match.
    static InputFilter allow(QRegularExpression pattern);
    // Drops the characters that match.
    static InputFilter deny(QRegularExpression pattern);
    static InputFilter digitsOnly();
    // Refuses a change that would make the text longer than `max` characters.
    static InputFilter lengthLimit(int max);
    // Refuses a change that would make the text run over more than `max` lines.
    static InputFilter lineLimit(int max);
};

}  // namespace framework
