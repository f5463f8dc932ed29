#include "widgets/markdown/markdown_component.h"

#include <QStringList>

#include "widgets/markdown/markdown_components.h"
#include "widgets/markdown/markdown_link_match.h"

namespace widgets {

namespace {

// A component list and its combined pattern: every component's effective pattern, in list
// order, each in a group carrying its own flags, so that whatever an alternative matches its
// component's own check takes too.
// The link component, when it leads the list, is matched by findLinkMatch instead, beside the
// combined pattern of the rest; the leftmost match wins and the link wins a tie, as it would
// as the first alternative.
struct ComponentSet {
    QList<MarkdownComponent> components;
    QRegularExpression combined;
    bool linksFirst = false;
};

ComponentSet makeSet(QList<MarkdownComponent> components) {
    const bool linksFirst = components.first().pattern == PatternId::ATagMd;
    QStringList alternatives;
    for (const MarkdownComponent& c : components.sliced(linksFirst ? 1 : 0))
        alternatives << c.exp().flaggedText();
    QRegularExpression combined(
        alternatives.join(u'|'),
        QRegularExpression::MultilineOption | QRegularExpression::DotMatchesEverythingOption);
    combined.optimize();
    Q_ASSERT_X(combined.isValid(), "MarkdownComponent", qPrintable(combined.errorString()));
    return {std::move(components), std::move(combined), linksFirst};
}

using P = PatternId;

const ComponentSet& globalSet() {
    static const ComponentSet set = makeSet({
        {P::CodeBlockMd, codeBlockMdSpan},
        {P::LatexMathMultiLine, latexMathMultiLineSpan},
        {P::NewLines, newLinesSpan},
        {P::BlockQuote, blockQuoteSpan},
        {P::TableMd, tableMdSpan},
        {P::HTag, hTagSpan},
        {P::UnOrderedList, unOrderedListSpan},
        {P::OrderedList, orderedListSpan},
        {P::RadioButtonMd, radioButtonMdSpan},
        {P::CheckBoxMd, checkBoxMdSpan},
        {P::HrLine, hrLineSpan},
        {P::IndentMd, indentMdSpan},
    });
    return set;
}

QList<MarkdownComponent> inlineList(bool withLinks) {
    QList<MarkdownComponent> list;
    if (withLinks) list.append({P::ATagMd, aTagMdSpan});
    list.append({
        {P::ImageMd, imageMdSpan},
        {P::TableMd, tableMdSpan},
        {P::StrikeMd, strikeMdSpan},
        {P::BoldMd, boldMdSpan},
        {P::ItalicMd, italicMdSpan},
        {P::UnderLineMd, underLineMdSpan},
        {P::LatexMath, latexMathSpan},
        {P::LatexMathMultiLine, latexMathMultiLineSpan},
        {P::HighlightedText, highlightedTextSpan},
        {P::SourceTag, sourceTagSpan},
    });
    return list;
}

const ComponentSet& inlineSet() {
    static const ComponentSet set = makeSet(inlineList(true));
    return set;
}

const ComponentSet& inlineSetWithoutLinks() {
    static const ComponentSet set = makeSet(inlineList(false));
    return set;
}

QList<InlineSpan> generateWith(const ComponentSet& set, const MarkdownGeneration& generation,
                               const QString& text, const GptMarkdownConfig& config,
                               bool includeBlocks) {
    if (generation.depth > MarkdownComponent::maxDepth)
        return {InlineSpan::run(text, config.style)};
    QList<InlineSpan> spans;
    const auto stretch = [&](qsizetype from, qsizetype to) {
        if (to <= from) return;
        const QString part = text.sliced(from, to - from);
        if (includeBlocks)
            spans.append(generation.generate(part, config.copyWith(), false));
        else
            spans.append(InlineSpan::run(part, config.style));
    };
    qsizetype position = 0;
    // A match the engine gives up on counts as none; the rest stays text.
    std::optional<MatchRange> pattern;
    std::optional<MatchRange> link;
    bool patternDone = false;
    bool linkDone = !set.linksFirst;
    while (true) {
        if (!patternDone && (!pattern || pattern->start < position)) {
            pattern.reset();
            for (qsizetype from = position; from <= text.size();) {
                const QRegularExpressionMatch m = set.combined.match(text, from);
                if (!m.hasMatch()) break;
                if (m.capturedLength() > 0) {
                    pattern = MatchRange{m.capturedStart(), m.capturedEnd()};
                    break;
                }
                from = m.capturedStart() + 1;
            }
            patternDone = !pattern;
        }
        if (!linkDone && (!link || link->start < position)) {
            link = findLinkMatch(text, position);
            linkDone = !link;
        }
        const bool takeLink = link && (!pattern || link->start <= pattern->start);
        const std::optional<MatchRange> next = takeLink ? link : pattern;
        if (!next) break;
        stretch(position, next->start);
        const QString matched = text.sliced(next->start, next->end - next->start);
        const MarkdownComponent* taker = nullptr;
        for (const MarkdownComponent& c : set.components) {
            if (c.exp().whole().match(matched).hasMatch()) {
                taker = &c;
                break;
            }
        }
        if (taker)
            spans.append(taker->span(generation, matched, config));
        else
            spans.append(InlineSpan::run(matched, config.style));
        position = next->end;
    }
    stretch(position, text.size());
    return spans;
}

}  // namespace

const QList<MarkdownComponent>& globalComponents() { return globalSet().components; }
const QList<MarkdownComponent>& inlineComponents() { return inlineSet().components; }

QList<InlineSpan> MarkdownComponent::generate(const GptMarkdownThemeData& theme,
                                              const QString& text, const GptMarkdownConfig& config,
                                              bool includeBlocks) {
    const MarkdownGeneration top{theme, 0};
    return generateWith(includeBlocks ? globalSet() : inlineSet(), top, text, config,
                        includeBlocks);
}

QList<InlineSpan> MarkdownGeneration::generate(const QString& text, const GptMarkdownConfig& config,
                                               bool includeBlocks) const {
    const MarkdownGeneration deeper{theme, depth + 1};
    return generateWith(includeBlocks ? globalSet() : inlineSet(), deeper, text, config,
                        includeBlocks);
}

QList<InlineSpan> MarkdownGeneration::generateWithoutLinks(const QString& text,
                                                           const GptMarkdownConfig& config) const {
    const MarkdownGeneration deeper{theme, depth + 1};
    return generateWith(inlineSetWithoutLinks(), deeper, text, config, false);
}

}  // namespace widgets
