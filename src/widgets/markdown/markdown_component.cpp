#include "widgets/markdown/markdown_component.h"

#include <QMutex>
#include <QStringList>
#include <QStringView>
#include <QVarLengthArray>
#include <algorithm>
#include <array>
#include <memory>
#include <unordered_map>
#include <vector>

#include "widgets/markdown/markdown_components.h"
#include "widgets/markdown/markdown_inline_cut.h"
#include "widgets/markdown/markdown_leftmost_match.h"
#include "widgets/markdown/markdown_link_match.h"
#include "widgets/markdown/markdown_match_cache.h"
#include "widgets/markdown/markdown_pattern_scan.h"

namespace widgets {

namespace {

// A component list and its combined patterns: every component's effective pattern, in list
// order, each in a group carrying its own flags, so that whatever an alternative matches its
// component's own check takes too. Well-formed text is searched by the patterns' hand readings
// (LeftmostMatch), which find the same matches; the combined patterns serve text that is not,
// where the engine's checks decide what matches.
// A search leaves out the alternatives whose closing mark no longer occurs after its start:
// they match nowhere there, and each would scan to the end of the text from every opening mark.
// The combined pattern of each such selection is compiled once, on first use.
// The link component, when it leads the list, is matched by findLinkMatch instead, beside the
// combined pattern of the rest; the leftmost match wins and the link wins a tie, as it would
// as the first alternative.
class ComponentSet {
public:
    explicit ComponentSet(QList<MarkdownComponent> list)
        : components(std::move(list)),
          linksFirst(components.first().pattern == PatternId::ATagMd),
          alternatives(components.sliced(linksFirst ? 1 : 0)) {
        Q_ASSERT(alternatives.size() < 32);
        for (const MarkdownComponent& c : alternatives) patterns.push_back(&c.exp());
        handRead = LeftmostMatch::hasHandReadings(patterns);
    }

    const QList<MarkdownComponent> components;
    const bool linksFirst;
    // The components of the combined pattern, bit i of a selection standing for alternatives[i].
    const QList<MarkdownComponent> alternatives;
    // The alternatives' patterns, looked up once: a search asks for them at every match.
    std::vector<const MarkdownPattern*> patterns;
    // Whether every alternative has a hand reading: then well-formed text is searched without
    // the engine.
    bool handRead = false;

    quint32 all() const { return (quint32(1) << alternatives.size()) - 1; }

    // Valid as long as the set: entries are never removed and a node never moves.
    const QRegularExpression& combined(quint32 selection) const {
        const QMutexLocker lock(&_mutex);
        std::unique_ptr<QRegularExpression>& slot = _combined[selection];
        if (slot) return *slot;
        QStringList texts;
        for (qsizetype i = 0; i < alternatives.size(); ++i)
            if (selection & (quint32(1) << i)) texts << alternatives[i].exp().flaggedText();
        slot = std::make_unique<QRegularExpression>(
            texts.join(u'|'),
            QRegularExpression::MultilineOption | QRegularExpression::DotMatchesEverythingOption);
        slot->optimize();
        Q_ASSERT_X(slot->isValid(), "MarkdownComponent", qPrintable(slot->errorString()));
        return *slot;
    }

private:
    mutable QMutex _mutex;
    mutable std::unordered_map<quint32, std::unique_ptr<QRegularExpression>> _combined;
};

// A search of `text` from `from`. The engine checks the text from the offset to its end for
// well-formed UTF-16 on every search, which made the searches of one text quadratic; a text
// checked once beforehand (`wellFormed`) skips that, but an offset inside a surrogate pair still
// goes through the engine's check, which fails it.
QRegularExpressionMatch search(const QRegularExpression& re, const QString& text, qsizetype from,
                               bool wellFormed) {
    const bool insidePair = from > 0 && from < text.size() && text[from].isLowSurrogate() &&
                            text[from - 1].isHighSurrogate();
    return re.match(text, from, QRegularExpression::NormalMatch,
                    wellFormed && !insidePair
                        ? QRegularExpression::DontCheckSubjectStringMatchOption
                        : QRegularExpression::NoMatchOption);
}

// Whether `c` is a character that every inline construct needs one of.
bool isInlineMark(char16_t c) {
    switch (c) {
        case u'[':
        case u'|':
        case u'~':
        case u'*':
        case u'<':
        case u'\\':
        case u'`':
            return true;
        default:
            return false;
    }
}

// Where the last inline mark of `text` stands, or -1: an inline construct can match in the text
// from a position on only when one stands there or after it. Read from the end, where the
// last mark mostly is.
qsizetype lastInlineMark(QStringView text) {
    qsizetype i = text.size() - 1;
    while (i >= 0 && !isInlineMark(text[i].unicode())) --i;
    return i;
}

// Where the last mark of `text` that lets a block match anywhere starts (a line break, "\\[",
// "--" or "\u2E3B"), or -1. Read from the end, where the last line break mostly is.
qsizetype lastBlockMark(QStringView text) {
    for (qsizetype i = text.size() - 1; i >= 0; --i) {
        const char16_t c = text[i].unicode();
        if (c == u'\n' || c == u'\u2E3B') return i;
        if (i > 0 && ((c == u'[' && text[i - 1] == u'\\') || (c == u'-' && text[i - 1] == u'-')))
            return i - 1;
    }
    return -1;
}

// Whether a block could start a line of `text` that holds no mark lastBlockMark finds: on a
// single line the anchored blocks can only start at its beginning.
bool mayStartBlock(QStringView text) {
    if (text.startsWith(u"  ")) return true;
    const auto first = std::find_if(text.cbegin(), text.cend(), [](QChar c) { return c != u' '; });
    if (first == text.cend()) return false;
    return first->isDigit() || QStringView(u"`>|#-*([").contains(*first);
}

// Whether `text` is well-formed UTF-16. Text without surrogates is: that is one quick pass, where
// the library's check decodes every code point.
// Read in blocks of a fixed size, which the compiler turns into vector compares.
bool isWellFormedText(QStringView text) {
    constexpr qsizetype block = 32;
    const char16_t* const p = text.utf16();
    const qsizetype n = text.size();
    qsizetype i = 0;
    unsigned surrogate = 0;
    for (; i + block <= n && !surrogate; i += block) {
        for (qsizetype k = 0; k < block; ++k) surrogate |= unsigned(p[i + k] - 0xD800u < 0x800u);
    }
    for (; i < n; ++i) surrogate |= unsigned(p[i] - 0xD800u < 0x800u);
    return !surrogate || text.isValidUtf16();
}

using P = PatternId;

// Whether a component's whole-text check can take a text starting with `c`: each pattern opens
// with its own marks, after the spaces a block may lead with. The rule's dashes may stand
// anywhere, so it is always tried.
bool mayStartWith(PatternId id, QChar c) {
    const char16_t u = c.unicode();
    const bool space = u == u' ';
    switch (id) {
        case P::CodeBlockMd:
            return space || u == u'`';
        case P::LatexMathMultiLine:
            return space || u == u'\\';
        case P::NewLines:
            return u == u'\n';
        case P::BlockQuote:
            return space || u == u'>';
        case P::TableMd:
            return space || u == u'|';
        case P::HTag:
            return space || u == u'#';
        case P::UnOrderedList:
            return space || u == u'-' || u == u'*';
        case P::OrderedList:
            return space || (u >= u'0' && u <= u'9');
        case P::RadioButtonMd:
            return space || u == u'(';
        case P::CheckBoxMd:
            return space || u == u'[';
        case P::IndentMd:
            return space;
        case P::ATagMd:
            return u == u'[';
        case P::ImageMd:
            return u == u'!';
        case P::StrikeMd:
            return u == u'~';
        case P::BoldMd:
        case P::ItalicMd:
            return u == u'*';
        case P::UnderLineMd:
            return u == u'<';
        case P::LatexMath:
            return u == u'\\';
        case P::HighlightedText:
            return u == u'`';
        case P::SourceTag:
            return u == u'[' || u == u'\u3010';
        default:
            return true;
    }
}

const ComponentSet& globalSet() {
    static const ComponentSet set({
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
    static const ComponentSet set(inlineList(true));
    return set;
}

const ComponentSet& inlineSetWithoutLinks() {
    static const ComponentSet set(inlineList(false));
    return set;
}

// Appends the spans of `text` to `spans`; pieces index spans from where they were. What is
// handed down is a view of `text`: only what a span keeps is copied out.
void generateInto(QList<InlineSpan>& spans, const ComponentSet& set,
                  const MarkdownGeneration& generation, QStringView text,
                  const GptMarkdownConfig& config, bool includeBlocks,
                  QList<MarkdownPiece>* pieces = nullptr) {
    if (generation.depth > MarkdownComponent::maxDepth) {
        spans.append(InlineSpan::run(text.toString(), config.style));
        return;
    }
    // Whether a construct could still match in the text from a position on.
    const qsizetype lastMark = includeBlocks ? lastBlockMark(text) : lastInlineMark(text);
    const auto mayHold = [&](qsizetype from) {
        return from <= lastMark || (includeBlocks && mayStartBlock(text.sliced(from)));
    };
    // Text where no construct can match is one stretch: skip the searches.
    if (!pieces && !mayHold(0)) {
        if (text.isEmpty()) return;
        if (includeBlocks)
            generation.generateInto(spans, text, config, false);
        else
            spans.append(InlineSpan::run(text.toString(), config.style));
        return;
    }
    MarkdownMatchCache* const cache = generation.cache;
    const qsizetype base = spans.size();
    // A growing inline text keeps its spans in the cache as one list of its own.
    if (cache && !includeBlocks && base > 0) {
        QList<InlineSpan> own;
        generateInto(own, set, generation, text, config, includeBlocks, pieces);
        spans.append(std::move(own));
        return;
    }
    const bool wellFormed = generation.wellFormed || isWellFormedText(text);
    // What this level hands down is cut out of `text`.
    const MarkdownGeneration here{generation.theme, generation.depth, cache, wellFormed,
                                  generation.styles};
    // The piece of a growing tail that reaches its end changes with the next chunk: it is neither
    // looked up nor kept (what it holds still is).
    const auto cacheFor = [&](qsizetype end) {
        return pieces && end == text.size() ? nullptr : cache;
    };
    const auto stretch = [&](qsizetype from, qsizetype to) {
        if (to <= from) return;
        const QStringView part = text.sliced(from, to - from);
        const qsizetype first = spans.size() - base;
        if (includeBlocks) {
            MarkdownMatchCache* const stretchCache = cacheFor(to);
            if (!stretchCache) {
                here.generateInto(spans, part, config, false);
            } else if (MarkdownMatchCache::Key key{&set, generation.depth, true, part.toString(),
                                                   config.style};
                       const MarkdownMatchCache::Entry* hit = stretchCache->find(key)) {
                spans.append(hit->spans);
            } else {
                QList<InlineSpan> made = here.generate(part, config, false);
                spans.append(made);
                stretchCache->insert(std::move(key), {std::nullopt, std::move(made)});
            }
        } else {
            spans.append(InlineSpan::run(part.toString(), config.style));
        }
        if (pieces) pieces->append({from, to, first, spans.size() - base - first, std::nullopt});
    };
    qsizetype position = 0;
    // A growing inline text keeps the matches of the text it extends that what was appended
    // cannot change, and is read again from the end of the last of them: every search from there
    // on finds what a reading from the start would.
    std::optional<MarkdownMatchCache::GrowthKey> growthKey;
    QList<MarkdownMatchCache::MatchEnd> matches;
    if (cache && !includeBlocks) {
        growthKey = MarkdownMatchCache::GrowthKey{&set, generation.depth, config.style};
        const MarkdownMatchCache::Growth* last = cache->findGrowth(*growthKey);
        if (last && wellFormed && text.startsWith(last->text)) {
            const qsizetype changeable =
                inlineReadingCut(last->text, text.sliced(last->text.size()));
            qsizetype kept = 0;
            while (kept < last->matches.size() && last->matches[kept].start < changeable) ++kept;
            if (kept > 0) {
                const MarkdownMatchCache::MatchEnd resumed = last->matches[kept - 1];
                spans = last->spans.first(resumed.spans);
                matches = last->matches.first(kept);
                position = resumed.end;
            }
        }
    }
    // A match the engine gives up on counts as none; the rest stays text.
    std::optional<MatchRange> pattern;
    std::optional<MatchRange> link;
    bool patternDone = false;
    bool linkDone = !set.linksFirst;
    std::optional<LeftmostMatch> handSearch;
    if (wellFormed && set.handRead) handSearch.emplace(text, set.patterns);
    // The engine reads a QString: text that is not well-formed, or a set without hand readings.
    const QString engineText = handSearch ? QString() : text.toString();
    // The alternatives still searched, and where each one's next closing mark that a match could
    // end with starts.
    quint32 selection = set.all();
    std::array<qsizetype, 32> closingAt;
    closingAt.fill(-1);
    const auto dropClosedAlternatives = [&] {
        for (qsizetype i = 0; i < set.alternatives.size(); ++i) {
            const quint32 bit = quint32(1) << i;
            const MarkdownPattern& exp = *set.patterns[size_t(i)];
            const qsizetype from = position + exp.closingAfter;
            qsizetype& closing = closingAt[size_t(i)];
            if (!(selection & bit) || !exp.nextClosing || closing >= from) continue;
            closing = exp.nextClosing(engineText, from);
            if (closing < 0) selection &= ~bit;
        }
    };
    const QRegularExpression* combined = nullptr;
    quint32 combinedSelection = 0;
    // The matches in text order, all found before the first span is made: the list then grows
    // once, not once per doubling.
    const qsizetype searchFrom = position;
    QVarLengthArray<MatchRange, 16> found;
    while (true) {
        // Where no construct can start in the rest of the text, no search finds one.
        const bool searches = (!patternDone && (!pattern || pattern->start < position)) ||
                              (!linkDone && (!link || link->start < position));
        if (searches && !mayHold(position)) {
            pattern.reset();
            link.reset();
            patternDone = linkDone = true;
        }
        // A run of line breaks where the search starts is the line-break block: no block before
        // it in the list can start with a line break, so the search would find just that run.
        if (includeBlocks && !patternDone && (!pattern || pattern->start < position) &&
            text.sliced(position).startsWith(u"\n\n")) {
            qsizetype end = position + 2;
            while (end < text.size() && text[end] == u'\n') ++end;
            pattern = MatchRange{position, end};
        }
        if (handSearch && !patternDone && (!pattern || pattern->start < position)) {
            pattern = handSearch->next(position);
            patternDone = !pattern;
        }
        if (!patternDone && (!pattern || pattern->start < position)) {
            pattern.reset();
            dropClosedAlternatives();
            if (selection != combinedSelection && selection != 0) {
                combined = &set.combined(selection);
                combinedSelection = selection;
            }
            for (qsizetype from = position; selection != 0 && from <= text.size();) {
                const QRegularExpressionMatch m = search(*combined, engineText, from, wellFormed);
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
        found.append(*next);
        position = next->end;
    }
    // Inline, a match and the stretch before it give a span each: a new list is made that size.
    // Between blocks a stretch gives any number, and a list that already holds spans (the one
    // between blocks, which a stretch's inline spans join) grows as appending makes it: a
    // reservation copies every span it holds and would be outgrown.
    if (!includeBlocks && spans.isEmpty()) {
        qsizetype made = 0;
        position = searchFrom;
        for (const MatchRange& next : found) {
            made += next.start > position ? 2 : 1;
            position = next.end;
        }
        spans.reserve(made + (position < text.size() ? 1 : 0));
    }
    position = searchFrom;
    for (const MatchRange& next : found) {
        stretch(position, next.start);
        const QStringView matched = text.sliced(next.start, next.end - next.start);
        std::optional<PatternId> takerPattern;
        // The span of the first component that takes the whole match, or the match as text.
        const auto take = [&] {
            const MarkdownComponent* taker = nullptr;
            for (const MarkdownComponent& c : set.components) {
                if (mayStartWith(c.pattern, matched.front()) &&
                    patternTakesWhole(c.pattern, matched, wellFormed)) {
                    taker = &c;
                    break;
                }
            }
            if (taker) takerPattern = taker->pattern;
            return taker ? taker->span(here, matched, config)
                         : InlineSpan::run(matched.toString(), config.style);
        };
        // Without a cache no key is made: it copies the match and the style.
        if (MarkdownMatchCache* const matchCache = cacheFor(next.end)) {
            MarkdownMatchCache::Key key{&set, generation.depth, false, matched.toString(),
                                        config.style};
            if (const MarkdownMatchCache::Entry* hit = matchCache->find(key)) {
                takerPattern = hit->taker;
                spans.append(hit->spans);
            } else {
                InlineSpan span = take();
                matchCache->insert(std::move(key), {takerPattern, {span}});
                spans.append(std::move(span));
            }
        } else {
            spans.append(take());
        }
        if (pieces)
            pieces->append({next.start, next.end, spans.size() - base - 1, 1, takerPattern});
        if (growthKey) matches.append({next.start, next.end, spans.size() - base});
        position = next.end;
    }
    stretch(position, text.size());
    if (growthKey)
        cache->keepGrowth(std::move(*growthKey), {text.toString(), spans, std::move(matches)});
}

QList<InlineSpan> generateWith(const ComponentSet& set, const MarkdownGeneration& generation,
                               QStringView text, const GptMarkdownConfig& config,
                               bool includeBlocks, QList<MarkdownPiece>* pieces = nullptr) {
    QList<InlineSpan> spans;
    generateInto(spans, set, generation, text, config, includeBlocks, pieces);
    return spans;
}

}  // namespace

const QList<MarkdownComponent>& globalComponents() { return globalSet().components; }
const QList<MarkdownComponent>& inlineComponents() { return inlineSet().components; }

QList<InlineSpan> MarkdownComponent::generate(const GptMarkdownThemeData& theme,
                                              const QString& text, const GptMarkdownConfig& config,
                                              bool includeBlocks) {
    SpanStyleMemo styles;
    const MarkdownGeneration top{theme, 0, nullptr, false, &styles};
    return generateWith(includeBlocks ? globalSet() : inlineSet(), top, text, config,
                        includeBlocks);
}

QList<InlineSpan> MarkdownComponent::generateBlocks(const GptMarkdownThemeData& theme,
                                                    const QString& text,
                                                    const GptMarkdownConfig& config,
                                                    QList<MarkdownPiece>* pieces,
                                                    MarkdownMatchCache* cache) {
    SpanStyleMemo styles;
    const MarkdownGeneration top{theme, 0, cache, false, &styles};
    return generateWith(globalSet(), top, text, config, true, pieces);
}

QList<InlineSpan> MarkdownGeneration::generate(QStringView text, const GptMarkdownConfig& config,
                                               bool includeBlocks) const {
    const MarkdownGeneration deeper{theme, depth + 1, cache, wellFormed, styles};
    return generateWith(includeBlocks ? globalSet() : inlineSet(), deeper, text, config,
                        includeBlocks);
}

void MarkdownGeneration::generateInto(QList<InlineSpan>& spans, QStringView text,
                                      const GptMarkdownConfig& config, bool includeBlocks) const {
    const MarkdownGeneration deeper{theme, depth + 1, cache, wellFormed, styles};
    widgets::generateInto(spans, includeBlocks ? globalSet() : inlineSet(), deeper, text, config,
                          includeBlocks);
}

QList<InlineSpan> MarkdownGeneration::generateWithoutLinks(QStringView text,
                                                           const GptMarkdownConfig& config) const {
    const MarkdownGeneration deeper{theme, depth + 1, cache, wellFormed, styles};
    return generateWith(inlineSetWithoutLinks(), deeper, text, config, false);
}

}  // namespace widgets
