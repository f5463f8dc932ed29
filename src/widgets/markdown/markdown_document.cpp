#include "widgets/markdown/markdown_document.h"

#include <algorithm>

#include "widgets/markdown/markdown_component.h"

namespace widgets {

namespace {

QString newlinesOnly(QString text) {
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(u'\r', u'\n');
    return text;
}

// A "\\[" that more text could still close, making a display formula start there: one in text
// between blocks, or at the start of an indented line, which the formula's pattern takes first.
bool mayOpenDisplayFormula(const MarkdownPiece& piece, const QString& tail) {
    if (piece.pattern && *piece.pattern != PatternId::IndentMd) return false;
    return QStringView(tail).sliced(piece.start, piece.end - piece.start).contains(u"\\[");
}

// A whole line taken by a block that never spans lines (a heading, a list or choice row, a
// rule), followed by a single line break: nothing appended changes it or what comes before.
// The next line could not join a table, quote, fence or formula that starts on this one.
bool endsOneLineBlock(const MarkdownPiece& piece, const QString& tail) {
    if (!piece.pattern) return false;
    switch (*piece.pattern) {
        case PatternId::HTag:
        case PatternId::UnOrderedList:
        case PatternId::OrderedList:
        case PatternId::RadioButtonMd:
        case PatternId::CheckBoxMd:
        case PatternId::HrLine:
            break;
        default:
            return false;
    }
    const QStringView text = QStringView(tail).sliced(piece.start, piece.end - piece.start);
    const bool lineStart = piece.start == 0 || tail[piece.start - 1] == u'\n';
    return lineStart && !text.contains(u'\n') && piece.end + 1 < tail.size() &&
           tail[piece.end] == u'\n' && tail[piece.end + 1] != u'\n';
}

// A character that opens, closes or delimits no construct of either grammar: none of them
// names it, or only after a mark that is no plain character. The full-width punctuation of
// Chinese prose reads as its ASCII counterparts do.
bool isPlain(QChar c) {
    return c.isLetterOrNumber() || c == u' ' ||
           QStringView(u",.;:?!'\"=+_^{}/%&@$，。、；：？！（）《》“”‘’").contains(c);
}

// The run that plain text appended to `line`, the last line, extends in every generation: the
// last span when it is a run in the plain style, or a new run after a link, badge or inline
// formula, whose closing marks plain text cannot move; in a list row, a heading or a quote whose
// last line is `line`, the same among its children in their style. What the line holds must start
// with a letter, so that no block starts there. Plain text closes no construct, and none that could
// take it (one that runs to the end of the line, an open fence) ends in a plain run; null when
// there is no such run.
InlineSpan* extensibleRun(QList<InlineSpan>& spans, QStringView line,
                          const GptMarkdownThemeData& theme, const framework::TextStyle& plain) {
    if (spans.isEmpty()) return nullptr;
    QList<InlineSpan>* list = &spans;
    QStringView content = line;
    const framework::TextStyle* style = &plain;
    InlineSpan& block = spans.last();
    switch (block.kind) {
        case InlineSpan::Kind::UnorderedItem:
        case InlineSpan::Kind::OrderedItem: {
            qsizetype marker = 0;
            if (block.kind == InlineSpan::Kind::UnorderedItem) {
                if (!line.startsWith(u"- ") && !line.startsWith(u"* ")) return nullptr;
            } else {
                while (marker < line.size() && line[marker] >= u'0' && line[marker] <= u'9')
                    ++marker;
                if (marker == 0 || !line.sliced(marker).startsWith(u". ")) return nullptr;
            }
            content = line.sliced(marker + 2);
            list = &block.children;
            break;
        }
        case InlineSpan::Kind::Heading: {
            qsizetype hashes = 0;
            while (hashes < line.size() && line[hashes] == u'#') ++hashes;
            if (hashes != block.level || !line.sliced(hashes).startsWith(u' ')) return nullptr;
            content = line.sliced(hashes + 1);
            list = &block.children;
            style = &theme.headingStyle(block.level);
            break;
        }
        case InlineSpan::Kind::Quote:
            if (!line.startsWith(u"> ")) return nullptr;
            content = line.sliced(2);
            list = &block.children;
            style = &theme.quoteStyle;
            break;
        default:
            break;
    }
    if (content.isEmpty() || !content.front().isLetter() || list->isEmpty()) return nullptr;
    InlineSpan& last = list->last();
    switch (last.kind) {
        case InlineSpan::Kind::Text:
            if (!last.children.isEmpty() || last.style != *style) return nullptr;
            return &last;
        case InlineSpan::Kind::Formula:
            if (!last.inlineFormula) return nullptr;
            [[fallthrough]];
        case InlineSpan::Kind::Link:
        case InlineSpan::Kind::SourceTag:
            list->append(InlineSpan::run({}, *style));
            return &list->last();
        default:
            return nullptr;
    }
}

}  // namespace

MarkdownDocument::MarkdownDocument(GptMarkdownThemeData theme, GptMarkdownConfig config)
    : _theme(std::move(theme)), _config(std::move(config)) {}

QString MarkdownDocument::normalized(const QString& text) { return newlinesOnly(text).trimmed(); }

qsizetype MarkdownDocument::setStyle(GptMarkdownThemeData theme, GptMarkdownConfig config) {
    _theme = std::move(theme);
    _config = std::move(config);
    _segments.clear();
    _cache.clear();
    _lastRunGrowth = -1;
    return regenerateFrom(0);
}

qsizetype MarkdownDocument::setText(const QString& text) {
    if (text == _raw && !_segments.isEmpty()) {
        _lastRunGrowth = 0;
        return _segments.size();
    }
    if (!_raw.isEmpty() && text.startsWith(_raw))
        return append(QStringView(text).sliced(_raw.size()));
    _raw = text;
    _newlines = newlinesOnly(text);
    _lineSearchedTo = _lineStart = 0;
    return took(false);
}

qsizetype MarkdownDocument::append(QStringView added) {
    const bool carriageReturnBefore = _raw.endsWith(u'\r');
    _raw += added;
    // A "\r\n" split between two texts is one line break, already written for the "\r".
    if (carriageReturnBefore && added.startsWith(u'\n')) added = added.sliced(1);
    _newlines += newlinesOnly(added.toString());
    return took(true);
}

qsizetype MarkdownDocument::took(bool extends) {
    // Only the end moves while the text so far holds more than white space: the earlier trimmed
    // text is then a prefix of the new one.
    const bool hadText = _end > _lead;
    const qsizetype oldEnd = _end;
    _lastRunGrowth = -1;
    if (!extends || !hadText) {
        _lead = 0;
        while (_lead < _newlines.size() && _newlines[_lead].isSpace()) ++_lead;
    }
    _end = _newlines.size();
    while (_end > _lead && _newlines[_end - 1].isSpace()) --_end;
    if (!extends || !hadText || _segments.isEmpty()) {
        _segments.clear();
        return regenerateFrom(0);
    }
    if (extendLastRun(oldEnd)) return _segments.size() - 1;
    return regenerateFrom(_segments.size() - 1, true);
}

bool MarkdownDocument::extendLastRun(qsizetype from) {
    const qsizetype lineStart = std::max(_lead, lineStartAt(from));
    const QStringView added = QStringView(_newlines).sliced(from, _end - from);
    if (added.isEmpty()) {
        _lastRunGrowth = 0;
        return true;
    }
    if (!std::all_of(added.begin(), added.end(), isPlain)) return false;
    InlineSpan* run = extensibleRun(_segments.back().spans,
                                    QStringView(_newlines).sliced(lineStart, from - lineStart),
                                    _theme, _config.style);
    if (!run) return false;
    // A run made for this text after a link or object is no growth of an earlier one.
    _lastRunGrowth = run->text.isEmpty() ? -1 : added.size();
    run->text += added;
    return true;
}

qsizetype MarkdownDocument::lineStartAt(qsizetype at) {
    // Only the text after the position asked for last is searched: a long line that grows is
    // not scanned whole for every piece.
    if (at < _lineSearchedTo) _lineSearchedTo = _lineStart = 0;
    const qsizetype found =
        QStringView(_newlines).sliced(_lineSearchedTo, at - _lineSearchedTo).lastIndexOf(u'\n');
    if (found >= 0) _lineStart = _lineSearchedTo + found + 1;
    _lineSearchedTo = at;
    return _lineStart;
}

qsizetype MarkdownDocument::regenerateFrom(qsizetype segment, bool growing) {
    const qsizetype start = segment < _segments.size() ? _segments[segment].start : 0;
    _segments.resize(segment);
    const QString tail = _newlines.sliced(_lead + start, _end - _lead - start);
    QList<MarkdownPiece> pieces;
    // Only a growing text fills the cache: a text generated whole would hold all its entries.
    if (growing)
        _cache.nextRound();
    else
        _cache.clear();
    QList<InlineSpan> spans = MarkdownComponent::generateBlocks(_theme, tail, _config, &pieces,
                                                                growing ? &_cache : nullptr);
    // Cut at every line-break run, and after every complete line of a one-line block, that no
    // "\[" more text could still close stands before. The first piece is the run that starts
    // the tail itself.
    Segment current{start, {}};
    qsizetype spanFrom = 0;
    const auto cut = [&](qsizetype at, qsizetype firstSpan) {
        current.spans = spans.mid(spanFrom, firstSpan - spanFrom);
        _segments.append(std::move(current));
        current = Segment{start + at, {}};
        spanFrom = firstSpan;
    };
    for (const MarkdownPiece& piece : pieces) {
        if (mayOpenDisplayFormula(piece, tail)) break;
        if (piece.pattern == PatternId::NewLines && piece.start > 0)
            cut(piece.start, piece.firstSpan);
        else if (endsOneLineBlock(piece, tail))
            cut(piece.end, piece.firstSpan + piece.spanCount);
    }
    current.spans = spanFrom == 0 ? std::move(spans) : spans.sliced(spanFrom);
    _segments.append(std::move(current));
    return segment;
}

QList<InlineSpan> MarkdownDocument::spans() const {
    QList<InlineSpan> all;
    for (const Segment& s : _segments) all.append(s.spans);
    return all;
}

}  // namespace widgets
