#include "velmora/core/citation/citation_parser.h"

#include <QRegularExpression>
#include <QStringList>

namespace velmora {

namespace {

const QString kSourceHeading = QStringLiteral("## 数据来源");

std::optional<int> footnoteNumber(const QString& digits) {
    bool ok = false;
    const int number = digits.toInt(&ok);
    if (!ok) return std::nullopt;
    return number;
}

QString superscript(int number) {
    static const QChar digits[] = {u'⁰', u'¹', u'²', u'³', u'⁴', u'⁵', u'⁶', u'⁷', u'⁸', u'⁹'};
    QString out;
    for (const QChar c : QString::number(number)) out.append(digits[c.unicode() - u'0']);
    return out;
}

}  // namespace

std::optional<CitationRef> CitationRegistry::get(int number) const {
    for (const CitationRef& citation : _citations) {
        if (citation.index == number) return citation;
    }
    return std::nullopt;
}

void CitationRegistry::put(const CitationRef& citation) {
    for (CitationRef& existing : _citations) {
        if (existing.index == citation.index) {
            existing = citation;
            return;
        }
    }
    _citations.append(citation);
}

CitationRegistry CitationParser::_extractCitations(const QString& text) {
    CitationRegistry registry;
    const qsizetype heading = text.indexOf(kSourceHeading);
    if (heading < 0) return registry;
    static const QRegularExpression definition(
        QStringLiteral(
            "^\\[\\^(\\d+)\\]:\\s+`([^`]+)`\\s*\\|\\s*(L\\d+(?:-\\d+)?)?\\s*\\|\\s*(.+)$"),
        QRegularExpression::MultilineOption);
    auto matches = definition.globalMatch(text, heading);
    while (matches.hasNext()) {
        const QRegularExpressionMatch match = matches.next();
        const std::optional<int> number = footnoteNumber(match.captured(1));
        if (!number) continue;
        std::optional<LineRange> range;
        if (match.hasCaptured(3) && !match.captured(3).isEmpty()) {
            range = LineRange::parse(match.captured(3));
        }
        registry.put({*number, match.captured(2), range, match.captured(4).trimmed()});
    }
    return registry;
}

QString CitationParser::_stripCitationBlock(const QString& text) {
    static const QRegularExpression definitionLine(QStringLiteral("^\\s*\\[\\^\\d+\\]:"));
    QStringList kept;
    bool inBlock = false;
    for (const QString& line : text.split(u'\n')) {
        if (line.trimmed().startsWith(kSourceHeading)) {
            inBlock = true;
            continue;
        }
        if (inBlock) {
            if (definitionLine.match(line).hasMatch() || line.trimmed().isEmpty()) continue;
            inBlock = false;
        }
        kept.append(line);
    }
    return kept.join(u'\n');
}

QString CitationParser::_injectCitationLinks(const QString& text,
                                             const CitationRegistry& citations) {
    if (citations.isEmpty()) return text;
    static const QRegularExpression marker(QStringLiteral("\\[\\^(\\d+)\\]"));
    QString out;
    qsizetype last = 0;
    auto matches = marker.globalMatch(text);
    while (matches.hasNext()) {
        const QRegularExpressionMatch match = matches.next();
        const std::optional<int> number = footnoteNumber(match.captured(1));
        if (!number || !citations.get(*number)) continue;
        out += QStringView(text).mid(last, match.capturedStart() - last);
        out += u'[' + superscript(*number) + QStringLiteral("](cite:") + QString::number(*number) +
               u')';
        last = match.capturedEnd();
    }
    out += QStringView(text).mid(last);
    return out;
}

CitationParseResult CitationParser::parse(const QString& markdown) {
    CitationRegistry citations = _extractCitations(markdown);
    QString text = _injectCitationLinks(_stripCitationBlock(markdown), citations);
    return {std::move(text), std::move(citations)};
}

}  // namespace velmora
