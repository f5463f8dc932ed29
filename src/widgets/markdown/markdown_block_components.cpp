#include <QStringList>
#include <algorithm>

#include "widgets/markdown/markdown_char_search.h"
#include "widgets/markdown/markdown_components.h"
#include "widgets/markdown/markdown_pattern_scan.h"

namespace widgets {

using framework::TextStyle;
using P = PatternId;

namespace {

// A block's captures: the pattern's first match in `text`.
// Views of the text they were read from.
struct BlockMatch {
    QStringView text;
    PatternScan scan;
    QString captured(int group) const { return scan.captured(text, group); }
    QStringView view(int group) const { return scan.view(text, group); }
    qsizetype capturedLength(int group) const { return scan.length(group); }
};

// `wellFormed`: the generation's (MarkdownGeneration::wellFormed), for text cut out of its own.
BlockMatch matchBlock(PatternId id, QStringView text, bool wellFormed) {
    return {text, firstPatternMatch(id, text, wellFormed)};
}

// A quote line without its marker: leading white space, the ">", then one space.
QStringView stripQuoteMarker(QStringView line, bool wellFormed) {
    if (!firstPatternMatch(P::QuoteMarker, line, wellFormed).matched) return line;
    line = line.sliced(line.indexOf(u'>') + 1);
    if (line.startsWith(u' ')) line = line.sliced(1);
    return line;
}

InlineSpan calloutSpan(const MarkdownGeneration& g, const BlockMatch& marker,
                       const QList<QStringView>& lines, const GptMarkdownConfig& config) {
    QString body;
    const QStringView title = marker.view(2);
    if (!title.isEmpty()) {
        body += title;
        body += u'\n';
    }
    for (qsizetype i = 1; i < lines.size(); ++i) {
        body += stripQuoteMarker(lines[i], g.wellFormed);
        body += u'\n';
    }
    InlineSpan callout = InlineSpan::placeholder(InlineSpan::Kind::Callout, config.style);
    callout.ownDetails().label = marker.captured(1);
    callout.children = g.generate(QStringView(body).trimmed(),
                                  config.copyWith(g.themeStyle(g.theme.bodyStyle)), true);
    return callout;
}

InlineSpan checkedLabel(const MarkdownGeneration& g, PatternId id, InlineSpan::Kind kind,
                        QStringView text, const GptMarkdownConfig& config) {
    const BlockMatch m = matchBlock(id, text.trimmed(), g.wellFormed);
    InlineSpan s = InlineSpan::placeholder(kind, config.style);
    s.checked = m.view(1) == u"x";
    s.children = g.generate(m.view(2), config, false);
    return blockSpan(text, std::move(s));
}

// A table line's cells: the text between its pipes, empty cells left out.
QStringList tableCells(QStringView row) {
    QStringList cells;
    // A cell ends at each pipe, or at the end: the list grows once.
    cells.reserve(row.count(u'|') + 1);
    qsizetype from = 0;
    for (qsizetype i = 0; i <= row.size(); ++i) {
        if (i < row.size() && row[i] != u'|') continue;
        if (i > from) cells.append(row.sliced(from, i - from).toString());
        from = i + 1;
    }
    return cells;
}

}  // namespace

InlineSpan blockSpan(QStringView text, InlineSpan child) {
    // The pattern needs two leading spaces: most blocks have none and skip the engine.
    qsizetype count = 0;
    if (text.startsWith(u"  ")) {
        const PatternScan m = firstPatternMatch(P::BlockIndent, text);
        count = m.matched ? m.length(1) : 0;
    }
    child.inset = count > 0 ? 4 * int(std::min<qsizetype>(count, 4)) : 0;
    return child;
}

InlineSpan codeBlockMdSpan(const MarkdownGeneration& g, QStringView text,
                           const GptMarkdownConfig& config) {
    const BlockMatch m = matchBlock(P::CodeBlockMd, text, g.wellFormed);
    InlineSpan code = InlineSpan::placeholder(InlineSpan::Kind::CodeBlock, config.style);
    code.ownDetails().language = m.captured(1);
    code.text = m.captured(2);
    // Only the closing fence goes: backticks inside the code are the code's own.
    const bool fenceClosed = m.capturedLength(4) > 0 || m.capturedLength(6) > 0;
    if (fenceClosed && code.text.endsWith(u"```")) code.text.chop(3);
    code.closed = text.endsWith(u"```");
    return blockSpan(text, std::move(code));
}

InlineSpan latexMathMultiLineSpan(const MarkdownGeneration& g, QStringView text,
                                  const GptMarkdownConfig& config) {
    const BlockMatch m = matchBlock(P::LatexMathMultiLine, text.trimmed(), g.wellFormed);
    InlineSpan formula = InlineSpan::placeholder(InlineSpan::Kind::Formula, config.style);
    formula.text = m.captured(1);
    return blockSpan(text, std::move(formula));
}

InlineSpan newLinesSpan(const MarkdownGeneration& g, QStringView, const GptMarkdownConfig& config) {
    SpanStyle style = g.derivedStyle(config.style, &markdownPattern(P::NewLines), [&] {
        return SpanStyle(TextStyle{.color = config.style->color,
                                   .size = config.style->size > 0 ? config.style->size : 14,
                                   .height = 1.15});
    });
    return InlineSpan::run(QStringLiteral("\n\n"), std::move(style));
}

InlineSpan blockQuoteSpan(const MarkdownGeneration& g, QStringView text,
                          const GptMarkdownConfig& config) {
    const QStringView quote = matchBlock(P::BlockQuote, text, g.wellFormed).view(0);
    const QList<QStringView> lines = quote.split(u'\n');
    QStringView first = lines.value(0);
    first = first.sliced(
        std::find_if(first.cbegin(), first.cend(), [](QChar c) { return !c.isSpace(); }) -
        first.cbegin());
    const BlockMatch marker = matchBlock(P::CalloutMarker, first, g.wellFormed);
    if (marker.scan.matched) return calloutSpan(g, marker, lines, config);
    QString body;
    for (const QStringView line : lines) {
        body += stripQuoteMarker(line, g.wellFormed);
        body += u'\n';
    }
    InlineSpan box = InlineSpan::placeholder(InlineSpan::Kind::Quote, config.style);
    box.children = g.generate(QStringView(body).trimmed(),
                              config.copyWith(g.themeStyle(g.theme.quoteStyle)), true);
    return box;
}

InlineSpan tableMdSpan(const MarkdownGeneration&, QStringView text,
                       const GptMarkdownConfig& config) {
    InlineSpan table = InlineSpan::placeholder(InlineSpan::Kind::Table, config.style);
    InlineSpan::Details& details = table.ownDetails();
    qsizetype columns = 0;
    details.rows.reserve(text.count(u'\n') + 1);
    for (qsizetype from = 0; from <= text.size();) {
        qsizetype end = indexOfChar(text, u'\n', from);
        if (end < 0) end = text.size();
        details.rows << tableCells(QStringView(text).sliced(from, end - from).trimmed());
        columns = std::max(columns, details.rows.last().size());
        from = end + 1;
    }
    if (columns == 0) return InlineSpan::run(QString(), config.style);
    for (qsizetype i = 0; i < columns; ++i) {
        // A view: only the alignment is kept.
        const QString column = details.rows.size() > 1 ? details.rows[1].value(i) : QString();
        const QStringView cell = QStringView(column).trimmed();
        const bool right = cell.endsWith(u':');
        details.alignments << (right && cell.startsWith(u':') ? TableAlignment::Center
                               : right                        ? TableAlignment::Right
                                                              : TableAlignment::Left);
    }
    return blockSpan(text, std::move(table));
}

InlineSpan hTagSpan(const MarkdownGeneration& g, QStringView text,
                    const GptMarkdownConfig& config) {
    const BlockMatch m = matchBlock(P::HTag, text.trimmed(), g.wellFormed);
    InlineSpan heading = InlineSpan::placeholder(InlineSpan::Kind::Heading, config.style);
    heading.level = int(m.capturedLength(1));  // the hashes
    heading.children = g.generate(
        m.view(2), config.copyWith(g.themeStyle(g.theme.headingStyle(heading.level))), false);
    if (heading.level == 1) {
        // The rule's line: no text of its own, named by the rule's pattern.
        heading.children << InlineSpan::run(
            QStringLiteral("\n "), g.derivedStyle({}, &markdownPattern(P::HrLine),
                                                  [] { return SpanStyle(TextStyle{.size = 0}); }));
        heading.children << InlineSpan::placeholder(InlineSpan::Kind::Rule, config.style);
    }
    return blockSpan(text, std::move(heading));
}

InlineSpan unOrderedListSpan(const MarkdownGeneration& g, QStringView text,
                             const GptMarkdownConfig& config) {
    const BlockMatch m = matchBlock(P::UnOrderedList, text, g.wellFormed);
    InlineSpan item = InlineSpan::placeholder(InlineSpan::Kind::UnorderedItem, config.style);
    item.children = g.generate(m.view(1).trimmed(), config, true);
    return blockSpan(text, std::move(item));
}

InlineSpan orderedListSpan(const MarkdownGeneration& g, QStringView text,
                           const GptMarkdownConfig& config) {
    const BlockMatch m = matchBlock(P::OrderedList, text, g.wellFormed);
    InlineSpan item = InlineSpan::placeholder(InlineSpan::Kind::OrderedItem, config.style);
    const QStringView number = m.view(1).trimmed();
    QString& marker = item.ownDetails().marker;
    marker.reserve(number.size() + 1);  // one allocation, not two
    marker.append(number).append(u'.');
    item.children = g.generate(m.view(2).trimmed(), config, true);
    return blockSpan(text, std::move(item));
}

InlineSpan radioButtonMdSpan(const MarkdownGeneration& g, QStringView text,
                             const GptMarkdownConfig& config) {
    return checkedLabel(g, P::RadioButtonMd, InlineSpan::Kind::RadioButton, text, config);
}

InlineSpan checkBoxMdSpan(const MarkdownGeneration& g, QStringView text,
                          const GptMarkdownConfig& config) {
    return checkedLabel(g, P::CheckBoxMd, InlineSpan::Kind::CheckBox, text, config);
}

InlineSpan hrLineSpan(const MarkdownGeneration&, QStringView text,
                      const GptMarkdownConfig& config) {
    return blockSpan(text, InlineSpan::placeholder(InlineSpan::Kind::Rule, config.style));
}

InlineSpan indentMdSpan(const MarkdownGeneration& g, QStringView text,
                        const GptMarkdownConfig& config) {
    const BlockMatch m = matchBlock(P::IndentMd, text, g.wellFormed);
    InlineSpan indent = InlineSpan::placeholder(InlineSpan::Kind::Indent, config.style);
    indent.children = g.generate(m.view(2).trimmed(), config, false);
    return blockSpan(text, std::move(indent));
}

}  // namespace widgets
