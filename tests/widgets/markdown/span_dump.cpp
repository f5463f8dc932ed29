#include "span_dump.h"

#include <QStringList>

namespace {

using widgets::InlineSpan;
using Kind = InlineSpan::Kind;

QString quoted(QString s) {
    s.replace(u'\\', QStringLiteral("\\\\")).replace(u'"', QStringLiteral("\\\""));
    s.replace(u'\n', QStringLiteral("\\n"));
    return u'"' + s + u'"';
}

QString flags(const framework::TextStyle& s) {
    QString f;
    if (s.weight >= 700) f += u'b';
    if (s.italic) f += u'i';
    if (s.lineThrough) f += u's';
    if (s.underline) f += u'u';
    if (s.background.isValid()) f += u'k';
    return f;
}

QString dumpOne(const InlineSpan& s);

QString children(const InlineSpan& s) { return u'{' + dumpSpans(s.children) + u'}'; }

QString body(const InlineSpan& s) {
    switch (s.kind) {
        case Kind::Text:
            if (s.children.isEmpty()) return flags(s.style) + quoted(s.text);
            return flags(s.style) + (s.text.isEmpty() ? QString() : quoted(s.text)) + children(s);
        case Kind::Link:
            return QStringLiteral("link<%1>").arg(s.details().url) + children(s);
        case Kind::Image: {
            const auto n = [](const std::optional<int>& v) {
                return v ? QString::number(*v) : QStringLiteral("?");
            };
            return QStringLiteral("img<%1 %2x%3>")
                .arg(s.details().url, n(s.details().width), n(s.details().height));
        }
        case Kind::SourceTag:
            return u'[' + s.text + u']';
        case Kind::Formula:
            return (s.inlineFormula ? QStringLiteral("itex") : QStringLiteral("tex")) +
                   quoted(s.text);
        case Kind::CodeBlock:
            return QStringLiteral("code<%1,%2>")
                       .arg(s.details().language, s.closed ? "closed" : "open") +
                   quoted(s.text);
        case Kind::Quote:
            return QStringLiteral("quote") + children(s);
        case Kind::Callout:
            return QStringLiteral("callout<%1>").arg(s.details().label) + children(s);
        case Kind::Table: {
            QString aligns;
            for (auto a : s.details().alignments)
                aligns += a == widgets::TableAlignment::Left    ? u'L'
                          : a == widgets::TableAlignment::Right ? u'R'
                                                                : u'C';
            QStringList rows;
            for (const QStringList& r : s.details().rows) rows << r.join(u',');
            return QStringLiteral("table<%1>[%2]").arg(aligns, rows.join(u'|'));
        }
        case Kind::Heading:
            return QStringLiteral("h%1").arg(s.level) + children(s);
        case Kind::UnorderedItem:
            return QStringLiteral("ul") + children(s);
        case Kind::OrderedItem:
            return QStringLiteral("ol<%1>").arg(s.details().marker) + children(s);
        case Kind::RadioButton:
            return QStringLiteral("radio<%1>").arg(s.checked ? "x" : " ") + children(s);
        case Kind::CheckBox:
            return QStringLiteral("check<%1>").arg(s.checked ? "x" : " ") + children(s);
        case Kind::Rule:
            return QStringLiteral("hr");
        case Kind::Indent:
            return QStringLiteral("indent") + children(s);
    }
    return {};
}

QString dumpOne(const InlineSpan& s) {
    const QString b = body(s);
    return s.inset > 0 ? QStringLiteral("@%1 ").arg(s.inset) + b : b;
}

}  // namespace

QString dumpSpans(const QList<InlineSpan>& spans) {
    QStringList parts;
    for (const InlineSpan& s : spans) parts << dumpOne(s);
    return parts.join(u' ');
}
