#include "widgets/markdown/markdown_components.h"
#include "widgets/markdown/markdown_pattern_scan.h"

namespace widgets {

using framework::TextStyle;
using P = PatternId;

namespace {

// The index of the "]" that closes the "[" at `open`, or -1.
qsizetype closingBracket(QStringView text, qsizetype open) {
    int depth = 0;
    for (qsizetype i = open; i < text.size(); ++i) {
        if (text[i] == u'[') ++depth;
        if (text[i] == u']' && --depth == 0) return i;
    }
    return -1;
}

// The index of the ")" that closes a parenthesis opened just before `from`, or -1.
qsizetype closingParenthesis(QStringView text, qsizetype from) {
    int depth = 0;
    for (qsizetype i = from; i < text.size(); ++i) {
        if (text[i] == u'(') ++depth;
        if (text[i] == u')' && depth-- == 0) return i;
    }
    return -1;
}

bool linkStartsAt(QStringView text, qsizetype open) {
    if (text[open] != u'[') return false;
    const qsizetype close = closingBracket(text, open);
    return close >= 0 && close + 1 < text.size() && text[close + 1] == u'(';
}

// The first group of the pattern's first match in the trimmed text, which is cut out of `g`'s.
QStringView innerText(const MarkdownGeneration& g, PatternId id, QStringView text) {
    const QStringView trimmed = text.trimmed();
    return firstPatternMatch(id, trimmed, g.wellFormed).view(trimmed, 1);
}

// `first`, then `rest`, moved into a list of their size.
QList<InlineSpan> followedBy(InlineSpan first, QList<InlineSpan> rest) {
    QList<InlineSpan> all;
    all.reserve(rest.size() + 1);
    all.append(std::move(first));
    all.append(std::move(rest));
    return all;
}

InlineSpan emptyRun(const GptMarkdownConfig& config) { return InlineSpan::run({}, config.style); }

// A well-formed link at the start of `text`, then the spans of what follows it.
InlineSpan linkAtStart(const MarkdownGeneration& g, QStringView text,
                       const GptMarkdownConfig& config) {
    const qsizetype close = closingBracket(text, 0);
    const qsizetype end = closingParenthesis(text, close + 2);
    if (end < 0) return emptyRun(config);
    const QString url = text.sliced(close + 2, end - close - 2).trimmed().toString();
    if (url.isEmpty()) return emptyRun(config);
    const SpanStyle linkStyle = g.derivedStyle(config.style, &markdownPattern(P::ATagMd), [&] {
        TextStyle changed = config.style;
        changed.color = g.theme.linkTextColor;
        changed.decorationColor = g.theme.linkTextColor;
        changed.underline = true;
        return SpanStyle(std::move(changed));
    });
    InlineSpan link = InlineSpan::placeholder(InlineSpan::Kind::Link, linkStyle);
    InlineSpan::Details& details = link.ownDetails();
    details.url = url;
    details.title = text.sliced(1, close - 1).toString();
    link.children = g.generate(details.title, config.copyWith(linkStyle), false);
    return InlineSpan::run(
        {}, config.style,
        followedBy(std::move(link), g.generate(text.sliced(end + 1), config, false)));
}

// The inner text of an emphasis match, generated again in the config's style so changed.
InlineSpan emphasis(const MarkdownGeneration& g, PatternId id, QStringView text,
                    const GptMarkdownConfig& config, void (*change)(TextStyle&)) {
    // The pattern's entry names the derivation.
    const GptMarkdownConfig styled{g.derivedStyle(config.style, &markdownPattern(id), [&] {
        TextStyle changed = config.style;
        change(changed);
        return SpanStyle(std::move(changed));
    })};
    QList<InlineSpan> children = g.generate(innerText(g, id, text), styled, false);
    return InlineSpan::run({}, styled.style, std::move(children));
}

}  // namespace

InlineSpan aTagMdSpan(const MarkdownGeneration& g, QStringView text,
                      const GptMarkdownConfig& config) {
    if (linkStartsAt(text, 0)) return linkAtStart(g, text, config);
    // The greedy pattern took text before a link into the match (a citation "[1]" before a
    // link, say): that text goes through the inline grammar, then the link as usual.
    for (qsizetype i = 1; i < text.size(); ++i) {
        if (!linkStartsAt(text, i)) continue;
        QList<InlineSpan> children = g.generate(text.first(i), config, false);
        children << linkAtStart(g, text.sliced(i), config);
        return InlineSpan::run({}, config.style, std::move(children));
    }
    return InlineSpan::run({}, config.style, g.generateWithoutLinks(text, config));
}

InlineSpan imageMdSpan(const MarkdownGeneration& g, QStringView text,
                       const GptMarkdownConfig& config) {
    const QStringView trimmed = text.trimmed();
    const QRegularExpressionMatch m = markdownPattern(P::ImageAlt).exp().match(trimmed);
    if (!m.hasMatch()) return emptyRun(config);
    const qsizetype end = closingParenthesis(trimmed, m.capturedEnd());
    if (end < 0) return emptyRun(config);
    InlineSpan image = InlineSpan::placeholder(InlineSpan::Kind::Image, config.style);
    InlineSpan::Details& details = image.ownDetails();
    details.url = trimmed.sliced(m.capturedEnd(), end - m.capturedEnd()).trimmed().toString();
    if (details.url.isEmpty()) return emptyRun(config);
    const QString alt = m.captured(1).trimmed();
    if (!alt.isEmpty()) {
        const QRegularExpressionMatch size = markdownPattern(P::ImageSize).exp().match(alt);
        const auto number = [&](int group) -> std::optional<int> {
            bool ok = false;
            const int value = size.captured(group).trimmed().toInt(&ok);
            return ok ? std::optional<int>(value) : std::nullopt;
        };
        details.width = number(1);
        details.height = number(2);
        if (!details.width && !details.height) details.title = alt;
    }
    return InlineSpan::run(
        {}, config.style,
        followedBy(std::move(image), g.generate(trimmed.sliced(end + 1), config, false)));
}

InlineSpan strikeMdSpan(const MarkdownGeneration& g, QStringView text,
                        const GptMarkdownConfig& config) {
    return emphasis(g, P::StrikeMd, text, config, [](TextStyle& s) {
        s.lineThrough = true;
        s.decorationColor = s.color;
    });
}

InlineSpan boldMdSpan(const MarkdownGeneration& g, QStringView text,
                      const GptMarkdownConfig& config) {
    return emphasis(g, P::BoldMd, text, config, [](TextStyle& s) { s.weight = 700; });
}

InlineSpan italicMdSpan(const MarkdownGeneration& g, QStringView text,
                        const GptMarkdownConfig& config) {
    return emphasis(g, P::ItalicMd, text, config, [](TextStyle& s) { s.italic = true; });
}

InlineSpan underLineMdSpan(const MarkdownGeneration& g, QStringView text,
                           const GptMarkdownConfig& config) {
    return emphasis(g, P::UnderLineMd, text, config, [](TextStyle& s) {
        s.underline = true;
        s.decorationColor = s.color;
    });
}

InlineSpan latexMathSpan(const MarkdownGeneration& g, QStringView text,
                         const GptMarkdownConfig& config) {
    InlineSpan formula = InlineSpan::placeholder(InlineSpan::Kind::Formula, config.style);
    formula.text = innerText(g, P::LatexMath, text).toString();
    formula.inlineFormula = true;
    return formula;
}

InlineSpan highlightedTextSpan(const MarkdownGeneration& g, QStringView text,
                               const GptMarkdownConfig& config) {
    SpanStyle style = g.derivedStyle(config.style, &markdownPattern(P::HighlightedText), [&] {
        TextStyle changed = config.style;
        changed.weight = 700;
        changed.background = g.theme.inlineCodeBackgroundColor;
        return SpanStyle(std::move(changed));
    });
    return InlineSpan::run(innerText(g, P::HighlightedText, text).toString(), std::move(style));
}

InlineSpan sourceTagSpan(const MarkdownGeneration& g, QStringView text,
                         const GptMarkdownConfig& config) {
    const QStringView number = innerText(g, P::SourceTag, text);
    if (number.isEmpty()) return emptyRun(config);
    InlineSpan badge = InlineSpan::placeholder(InlineSpan::Kind::SourceTag, config.style);
    badge.text = number.toString();
    return badge;
}

}  // namespace widgets
