#include "framework/platform/input_filter.h"

namespace framework {

InputFilter InputFilters::allow(QRegularExpression pattern) {
    return [pattern](const QString&, const QString& newText) {
        QString kept;
        for (auto it = pattern.globalMatch(newText); it.hasNext();) kept += it.next().captured();
        return kept;
    };
}

InputFilter InputFilters::deny(QRegularExpression pattern) {
    return [pattern](const QString&, const QString& newText) {
        QString kept = newText;
        kept.remove(pattern);
        return kept;
    };
}

InputFilter InputFilters::digitsOnly() {
    return allow(QRegularExpression(QStringLiteral("[0-9]")));
}

InputFilter InputFilters::lengthLimit(int max) {
    return [max](const QString& oldText, const QString& newText) {
        if (newText.size() <= max) return newText;
        return oldText.size() <= max ? oldText : newText.left(max);
    };
}

InputFilter InputFilters::lineLimit(int max) {
    return [max](const QString& oldText, const QString& newText) {
        return newText.count(QLatin1Char('\n')) < max ? newText : oldText;
    };
}

}  // namespace framework
