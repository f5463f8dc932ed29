#include "widgets/markdown/markdown_component.h"

#include <QStringList>

#include "widgets/markdown/markdown_components.h"

namespace widgets {

namespace {

// A component list and its combined pattern: every component's effective pattern, in list
// order, each in a group carrying its own flags, so that whatever an alternative matches its
// component's own check takes too.
struct ComponentSet {
    QList<MarkdownComponent> components;
    QRegularExpression combined;
};

ComponentSet makeSet(QList<MarkdownComponent> components) {
    QStringList alternatives;
    for (const MarkdownComponent& c : components) alternatives << c.exp().flaggedText();
    QRegularExpression combined(
        alternatives.join(u'|'),
        QRegularExpression::MultilineOption | QRegularExpression::DotMatchesEverythingOption);
    combined.optimize();
    Q_ASSERT_X(combined.isValid(), "MarkdownComponent", qPrintable(combined.errorString()));
    return {std::move(components), std::move(combined)};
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
    // A match the engine gives up on ends the iteration; the rest stays text.
    QRegularExpressionMatchIterator it = set.combined.globalMatch(text);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        if (m.capturedLength() == 0) continue;
        stretch(position, m.capturedStart());
        const QString matched = m.captured();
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
        position = m.capturedEnd();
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
