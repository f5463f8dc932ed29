// A model's search expression, replacement template and file line through the replacement
// expander: it never fails, "$&" gives the line back unchanged, and a template without "$" is
// inserted as it is.
#include <QRegularExpression>
#include <QString>
#include <cstddef>
#include <cstdint>

#include "fuzz/fuzz_check.h"
#include "velmora/core/tool/tools/regex_replacement.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Three parts separated by line feeds: expression, template, subject.
    const QString input = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    const qsizetype first = input.indexOf(u'\n');
    if (first < 0) return 0;
    const qsizetype second = input.indexOf(u'\n', first + 1);
    if (second < 0) return 0;
    const QRegularExpression expression(input.left(first));
    if (!expression.isValid()) return 0;
    const QString replacement = input.mid(first + 1, second - first - 1);
    const QString subject = input.mid(second + 1);
    velmora::replaceRegexMatches(subject, expression, replacement);
    fuzzing::check(
        velmora::replaceRegexMatches(subject, expression, QStringLiteral("$&")) == subject,
        "the whole match put back leaves the text as it was");
    if (!replacement.contains(u'$') && !expression.match(subject).hasMatch()) {
        fuzzing::check(velmora::replaceRegexMatches(subject, expression, replacement) == subject,
                       "without a match nothing changes");
    }
    return 0;
}
