#pragma once

#include <QList>
#include <QString>
#include <QStringView>
#include <optional>

#include "widgets/markdown/gpt_markdown_config.h"
#include "widgets/markdown/gpt_markdown_theme_data.h"
#include "widgets/markdown/inline_span.h"
#include "widgets/markdown/markdown_pattern.h"
#include "widgets/markdown/span_style_memo.h"

namespace widgets {

struct MarkdownGeneration;
class MarkdownMatchCache;

// Where one top-level piece of a block-grammar generation stands in its text, and which spans it
// gave: a stretch between matches, or a match and its pattern.
struct MarkdownPiece {
    qsizetype start = 0;
    qsizetype end = 0;
    qsizetype firstSpan = 0;
    qsizetype spanCount = 0;
    std::optional<PatternId> pattern;  // none: a stretch between matches
};

// One construct of the dialect: its pattern and what it renders for a text it matched.
struct MarkdownComponent {
    // `text` is a view of the generation's text, valid for the call only.
    using SpanFunction = InlineSpan (*)(const MarkdownGeneration&, QStringView text,
                                        const GptMarkdownConfig& config);
    PatternId pattern;
    SpanFunction span;

    const MarkdownPattern& exp() const { return markdownPattern(pattern); }

    // The spans of `text`: with `includeBlocks` the block grammar (whose text between blocks
    // goes through the inline grammar), otherwise the inline grammar alone. Pure and
    // reentrant; any thread. Text that no construct takes, and any text the pattern engine
    // gives up on (its backtracking limit), comes back as text; nesting deeper than
    // maxDepth comes back as text too.
    static QList<InlineSpan> generate(const GptMarkdownThemeData& theme, const QString& text,
                                      const GptMarkdownConfig& config, bool includeBlocks);
    // The same with the block grammar, also giving the top-level pieces in text order. With a
    // cache (made for `theme`), meant for a growing text, the spans of matches and stretches it
    // holds are taken from it and the new ones go into it, except the top-level piece that reaches
    // the end of `text`; an inline text that extends the one last generated at its level keeps
    // what the appended characters cannot change (see inlineReadingCut).
    static QList<InlineSpan> generateBlocks(const GptMarkdownThemeData& theme, const QString& text,
                                            const GptMarkdownConfig& config,
                                            QList<MarkdownPiece>* pieces,
                                            MarkdownMatchCache* cache = nullptr);

    static constexpr int maxDepth = 24;
};

// The components in dispatch order.
const QList<MarkdownComponent>& globalComponents();
const QList<MarkdownComponent>& inlineComponents();

// What a component's span needs besides its text: the theme and how deep the generation is;
// the cache of earlier spans, if any, goes down with it.
struct MarkdownGeneration {
    const GptMarkdownThemeData& theme;
    int depth = 0;
    MarkdownMatchCache* cache = nullptr;
    // Whether the text read at this level is known to be well-formed UTF-16: a text cut out of
    // well-formed text where the readings cut is, so only the top level checks it.
    bool wellFormed = false;
    // The styles derived so far, shared by every level of one generation.
    SpanStyleMemo* styles = nullptr;

    // The style that `make()` gives from `base` by the derivation `how` names: made once per
    // generation (see SpanStyleMemo::derive).
    template <typename Make>
    SpanStyle derivedStyle(const SpanStyle& base, const void* how, Make make) const {
        return styles ? styles->derive(base, how, make) : make();
    }
    // A style of the theme, which names itself, the same way.
    SpanStyle themeStyle(const framework::TextStyle& style) const {
        return derivedStyle({}, &style, [&] { return SpanStyle(style); });
    }

    // A nested generation one level deeper.
    QList<InlineSpan> generate(QStringView text, const GptMarkdownConfig& config,
                               bool includeBlocks) const;
    // The same appended to `spans`.
    void generateInto(QList<InlineSpan>& spans, QStringView text, const GptMarkdownConfig& config,
                      bool includeBlocks) const;
    // The inline grammar without links: what a match that holds no well-formed link shows.
    QList<InlineSpan> generateWithoutLinks(QStringView text, const GptMarkdownConfig& config) const;
};

}  // namespace widgets
