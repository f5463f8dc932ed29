#include "widgets/markdown/markdown_layout.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QLoggingCategory>
#include <QPainter>
#include <QTimer>
#include <algorithm>
#include <iterator>
#include <map>
#include <tuple>

#include "framework/data/network/network_image_cache.h"
#include "framework/platform/owner_bound.h"
#include "framework/platform/selection_area.h"
#include "framework/theme/app_theme.h"
#include "widgets/markdown/markdown_component.h"
#include "widgets/markdown/markdown_document.h"
#include "widgets/markdown/markdown_object_renderer.h"
#include "widgets/markdown/markdown_text_selection.h"
#include "widgets/markdown/selectable_adapter.h"

namespace widgets {

using framework::TextStyle;

MarkdownLayout::MarkdownLayout(QObject* parent) : QObject(parent), _theme(GptMarkdownTheme::of()) {
    connect(&framework::AppTheme::instance(), &framework::AppTheme::changed, this, [this] {
        if (_explicitTheme) return;
        _theme = GptMarkdownTheme::of();
        regenerate();
    });
    setObjectRenderer(MarkdownObjectRenderer::installed());
    regenerate();
}

MarkdownLayout::~MarkdownLayout() { setSelectionArea(nullptr, {}); }

void MarkdownLayout::setSelectionArea(framework::SelectionArea* area,
                                      std::function<QPointF(QPointF)> toArea) {
    if (_selectionArea) {
        disconnect(_selectionArea, nullptr, this, nullptr);
        QList<framework::SelectionParticipant*> old;
        for (const auto& p : _textParticipants) old.append(p.get());
        for (const FormulaParticipant& f : _formulaParticipants) old.append(f.adapter.get());
        _selectionArea->replace(old, {});
    }
    _textParticipants.clear();
    _formulaParticipants.clear();
    _participantLines.clear();
    _participantOrder.clear();
    _selectionLook.reset();
    _selectionArea = area;
    _toArea = std::move(toArea);
    if (!area) return;
    connect(area, &framework::SelectionArea::selectionChanged, this, [this] {
        _selectionLook.reset();
        Q_EMIT repaintNeeded();
    });
    rebuildParticipants();
}

// Lines laid out as before at the same place keep their participants untouched; from the first
// line that changed on, runs and formulas of boxes that stay keep theirs, and so their selection.
void MarkdownLayout::rebuildParticipants(size_t unchanged) {
    if (!_selectionArea) return;
    // New participants start unselected: a look without a selection stays right.
    if (_selectionLook && (!_selectionLook->ranges.isEmpty() || !_selectionLook->formulas.empty()))
        _selectionLook.reset();
    size_t keptLines = std::min({unchanged, _participantLines.size(), _laid.order.size()});
    while (keptLines < _participantLines.size() && keptLines < _laid.order.size() &&
           _participantLines[keptLines].stamp == _laid.order[keptLines]->stamp &&
           _participantLines[keptLines].top == _laid.tops[keptLines]) {
        ++keptLines;
    }
    const size_t keptTexts = keptLines > 0 ? _participantLines[keptLines - 1].textsToHere : 0;
    const size_t keptFormulas = keptLines > 0 ? _participantLines[keptLines - 1].formulasToHere : 0;
    const qsizetype keptCount = qsizetype(keptTexts + keptFormulas);
    QList<framework::SelectionParticipant*> old = _participantOrder.mid(keptCount);
    framework::SelectionParticipant* after =
        keptCount > 0 ? _participantOrder[keptCount - 1] : nullptr;
    std::map<std::tuple<quint64, qsizetype, qsizetype>, size_t> oldTexts;
    std::map<std::pair<quint64, qsizetype>, FormulaParticipant*> oldFormulas;
    for (size_t i = keptTexts; i < _textParticipants.size(); ++i) {
        const MarkdownTextSelection& p = *_textParticipants[i];
        oldTexts[{p.piece().serial, p.piece().from, p.piece().to}] = i;
    }
    for (size_t i = keptFormulas; i < _formulaParticipants.size(); ++i) {
        FormulaParticipant& f = _formulaParticipants[i];
        oldFormulas[{f.serial, f.position}] = &f;
    }
    std::vector<std::unique_ptr<MarkdownTextSelection>> texts;
    std::vector<FormulaParticipant> formulas;
    QList<framework::SelectionParticipant*> now;
    const auto toLayout = [this](QPointF areaPoint) {
        // The mapping is a translation: its offset is where the layout's origin lands.
        return areaPoint - _toArea(QPointF(0, 0));
    };
    _participantLines.resize(keptLines);
    std::vector<MarkdownSelectable> pieces;
    for (size_t i = keptLines; i < _laid.order.size(); ++i) {
        pieces.clear();
        _laid.order[i]->flow.selectables(QPointF(0, _laid.tops[i]), pieces);
        ParticipantLine line{_laid.order[i]->stamp, _laid.tops[i], keptTexts + texts.size(),
                             keptFormulas + formulas.size()};
        for (MarkdownSelectable& piece : pieces) {
            if (piece.text) {
                ++line.textsToHere;
                std::unique_ptr<MarkdownTextSelection> kept;
                const auto was = oldTexts.find({piece.serial, piece.from, piece.to});
                if (was != oldTexts.end() && _textParticipants[was->second]) {
                    kept = std::move(_textParticipants[was->second]);
                    kept->moved(piece.origin);
                }
                if (!kept) kept = std::make_unique<MarkdownTextSelection>(piece, toLayout, _toArea);
                now.append(kept.get());
                texts.push_back(std::move(kept));
                continue;
            }
            ++line.formulasToHere;
            const auto was = oldFormulas.find({piece.serial, piece.from});
            FormulaParticipant* found = was != oldFormulas.end() ? was->second : nullptr;
            FormulaParticipant formula;
            if (found && found->adapter) {
                formula = std::move(*found);
                *formula.rect = piece.rect;
                formula.adapter->setSelectedText(piece.formula);
            } else {
                formula.rect = std::make_shared<QRectF>(piece.rect);
                formula.adapter = std::make_unique<SelectableAdapter>(
                    piece.formula,
                    [this, rect = formula.rect] {
                        return QRectF(_toArea(rect->topLeft()), rect->size());
                    },
                    piece.continuesLine);
                formula.serial = piece.serial;
                formula.position = piece.from;
            }
            now.append(formula.adapter.get());
            formulas.push_back(std::move(formula));
        }
        _participantLines.push_back(line);
    }
    _selectionArea->replace(old, now, after);
    // The old participants from the first changed line on are released only after the area
    // has dropped them.
    _textParticipants.resize(keptTexts);
    std::move(texts.begin(), texts.end(), std::back_inserter(_textParticipants));
    _formulaParticipants.resize(keptFormulas);
    std::move(formulas.begin(), formulas.end(), std::back_inserter(_formulaParticipants));
    _participantOrder.resize(keptCount);
    _participantOrder.append(now);
}

TextStyle MarkdownLayout::baseStyle() const { return _style.value_or(_theme.bodyStyle); }

void MarkdownLayout::setObjectRenderer(MarkdownObjectRenderer* renderer) {
    if (_objects) disconnect(_objects, nullptr, this, nullptr);
    _objects = renderer;
    if (!renderer) return;
    connect(renderer, &MarkdownObjectRenderer::objectReady, this, [this](const QString& key) {
        invalidateWhere([&](const Line& line) { return line.pendingObjects.contains(key); });
    });
}

void MarkdownLayout::setStyle(std::optional<TextStyle> style) {
    if (style == _style) return;
    _style = std::move(style);
    regenerate();
}

void MarkdownLayout::setTheme(std::optional<GptMarkdownThemeData> theme) {
    _explicitTheme = std::move(theme);
    _theme = _explicitTheme.value_or(GptMarkdownTheme::of());
    regenerate();
}

void MarkdownLayout::setLinkBuilder(MarkdownLinkBuilder builder) {
    _linkBuilder = std::move(builder);
    _linkObjects.clear();
    _kept.clear();
    for (Segment& segment : _laid.segments)
        for (Line& line : segment.lines) line.laidOut = false;
    relayout();
}

bool MarkdownLayout::hasObjectRenderer() const { return _objects; }

void MarkdownLayout::setSuppliedElsewhere(bool objects, bool links) {
    _objectsElsewhere = objects;
    _linksElsewhere = links;
}

void MarkdownLayout::regenerate() {
    _cellSpans.clear();
    _linkObjects.clear();
    _document = std::make_unique<MarkdownDocument>(_theme, GptMarkdownConfig{baseStyle()});
    _document->setText(_content);
    _laid.segments.clear();
    _kept.clear();
    resegment(_laid, 0);
    relayout(0);
}

void MarkdownLayout::setContent(const QString& markdown) {
    if (markdown == _content) return;
    _content = markdown;
    takeChange(_document->setText(markdown));
}

void MarkdownLayout::appendContent(QStringView chunk) {
    if (chunk.isEmpty()) return;
    _content += chunk;
    takeChange(_document->append(chunk));
}

void MarkdownLayout::takeChange(qsizetype first) {
    const qreal inkBefore = inkWidthFrom(_laid, size_t(std::max<qsizetype>(first, 0)));
    if (!growLastLine(first, inkBefore)) rebuildChanged(first, inkBefore);
}

bool MarkdownLayout::growLastLine(qsizetype first, qreal inkBefore) {
    const qsizetype growth = _document->lastRunGrowth();
    if (growth <= 0 || first != _document->segments().size() - 1 || !growLast(_laid, growth))
        return false;
    // The other widths lay the growth out when they are asked for.
    for (Geometry& kept : _kept)
        if (!kept.changedFrom) kept.grownBy += growth;
    relayout(size_t(first), true, inkBefore);
    return true;
}

void MarkdownLayout::takeGrowth(Geometry& g) {
    if (g.grownBy == 0) return;
    g.grownBy = 0;
    const qsizetype last = qsizetype(g.segments.size()) - 1;
    g.changedFrom = std::min(g.changedFrom.value_or(last), std::max<qsizetype>(last, 0));
}

bool MarkdownLayout::growLast(Geometry& g, qsizetype growth) {
    const QList<MarkdownDocument::Segment>& segments = _document->segments();
    if (g.width <= 0 || g.linesInvalid || g.changedFrom ||
        qsizetype(g.segments.size()) != segments.size() || g.segments.back().lines.empty())
        return false;
    // The run ends the spans itself, or the children of the heading, list row or quote that ends
    // them; either way the line that is the laid-out last line.
    const InlineSpan& end = segments.last().spans.last();
    const bool inBlock =
        end.kind == InlineSpan::Kind::Heading || end.kind == InlineSpan::Kind::UnorderedItem ||
        end.kind == InlineSpan::Kind::OrderedItem || end.kind == InlineSpan::Kind::Quote;
    if (inBlock && end.children.isEmpty()) return false;
    const InlineSpan& run = inBlock ? end.children.last() : end;
    if (run.kind != InlineSpan::Kind::Text || !run.children.isEmpty() || run.text.size() < growth)
        return false;
    Line& line = g.segments.back().lines.back();
    if (!line.laidOut || line.content.items.isEmpty() || line.flow.boxes.size() != 1) return false;
    const QStringView added = QStringView(run.text).last(growth);
    if (inBlock) {
        // The block alone on its line, as laid out from the run before it grew.
        if (line.content.items.size() != 1) return false;
        MarkdownLineItem& block = line.content.items.front();
        if (block.kind != MarkdownLineItem::Kind::Block || block.span.kind != end.kind ||
            block.span.children.size() != end.children.size())
            return false;
        InlineSpan& laid = block.span.children.last();
        if (laid.kind != InlineSpan::Kind::Text || !laid.children.isEmpty() ||
            laid.style != run.style || laid.text.size() + growth != run.text.size() ||
            !growMarkdownBlock(*line.flow.boxes.front(), added))
            return false;
        laid.text += added;
    } else {
        if (std::any_of(line.content.items.cbegin(), line.content.items.cend(),
                        [](const MarkdownLineItem& item) {
                            return item.kind == MarkdownLineItem::Kind::Block;
                        }))
            return false;
        const MarkdownLineItem& last = line.content.items.last();
        if (last.kind != MarkdownLineItem::Kind::Text || !last.url.isEmpty() ||
            last.style != run.style || !growMarkdownText(line.flow.boxes.front(), added, g.width))
            return false;
        line.content.items.last().text += added;
    }
    line.flow.height = line.flow.boxes.front()->rect.height();
    line.stamp = ++_lineStamps;
    line.grown = true;
    return true;
}

void MarkdownLayout::rebuildChanged(qsizetype first, qreal inkBefore) {
    // The kept widths take the change when they are asked for.
    for (Geometry& kept : _kept)
        kept.changedFrom = std::min(kept.changedFrom.value_or(first), first);
    const bool streamed = resegment(_laid, first);
    relayout(first, streamed, inkBefore);
}

bool MarkdownLayout::resegment(Geometry& g, qsizetype first) {
    // The lines of the first changed segment may stay: a streamed tail keeps its earlier lines.
    std::vector<Line> reusable;
    if (first < qsizetype(g.segments.size())) reusable = std::move(g.segments[first].lines);
    g.segments.resize(std::min<size_t>(g.segments.size(), first));
    const bool streamed = !reusable.empty();
    const QList<MarkdownDocument::Segment>& segments = _document->segments();
    for (qsizetype i = first; i < segments.size(); ++i) {
        QList<MarkdownLine> lines = markdownLines(segments[i].spans);
        // A later segment starts with the line break that ends the line of the segment before.
        if (i > 0 && !lines.isEmpty()) lines.removeFirst();
        Segment segment;
        for (qsizetype k = 0; k < lines.size(); ++k) {
            if (i == first && k < qsizetype(reusable.size())) {
                if (reusable[k].content == lines[k]) {
                    segment.lines.push_back(std::move(reusable[k]));
                    continue;
                }
                // A changed line (a streamed paragraph or table grows) lays out again, taking
                // over the text boxes it keeps.
                segment.lines.push_back(
                    Line{std::move(lines[k]), std::move(reusable[k].flow), false, 0, 0, {}, {}});
                continue;
            }
            segment.lines.push_back(Line{std::move(lines[k]), {}, false, 0, 0, {}, {}});
        }
        g.segments.push_back(std::move(segment));
    }
    return streamed;
}

void MarkdownLayout::invalidateWhere(const std::function<bool(const Line&)>& test) {
    const auto invalidate = [&](Geometry& g) {
        bool any = false;
        for (Segment& segment : g.segments) {
            for (Line& line : segment.lines) {
                if (line.laidOut && test(line)) {
                    line.laidOut = false;
                    any = true;
                }
            }
        }
        return any;
    };
    for (Geometry& kept : _kept) kept.linesInvalid = invalidate(kept) || kept.linesInvalid;
    if (invalidate(_laid)) relayout();
}

MarkdownLayout::Geometry& MarkdownLayout::keptGeometry(qreal width) {
    auto found = std::find_if(_kept.begin(), _kept.end(),
                              [width](const Geometry& g) { return g.width == width; });
    if (found == _kept.end() && _kept.size() >= kKeptWidths) {
        // The oldest width gives its lines, whose text boxes keep their shaping.
        found = _kept.end() - 1;
        found->width = width;
        for (Segment& segment : found->segments)
            for (Line& line : segment.lines) line.laidOut = false;
        found->linesInvalid = true;
    }
    if (found == _kept.end()) {
        Geometry fresh;
        fresh.width = width;
        fresh.linesInvalid = true;
        for (const Segment& segment : _laid.segments) {
            Segment copy;
            for (const Line& line : segment.lines)
                copy.lines.push_back(Line{line.content, {}, false, 0, 0, {}, {}});
            fresh.segments.push_back(std::move(copy));
        }
        _kept.insert(_kept.begin(), std::move(fresh));
        return _kept.front();
    }
    std::rotate(_kept.begin(), found, found + 1);
    return _kept.front();
}

void MarkdownLayout::catchUp(Geometry& g) {
    if (g.grownBy > 0 && !g.changedFrom && !g.linesInvalid && growLast(g, g.grownBy)) {
        g.grownBy = 0;
        placeLines(g, g.segments.size() - 1);
        return;
    }
    takeGrowth(g);
    size_t from = g.linesInvalid ? 0 : g.segments.size();
    if (g.changedFrom) {
        resegment(g, *g.changedFrom);
        from = std::min(from, size_t(*g.changedFrom));
    }
    const bool stale = g.changedFrom || g.linesInvalid;
    g.changedFrom.reset();
    g.linesInvalid = false;
    if (stale) placeLines(g, from);
}

qreal MarkdownLayout::heightAt(qreal width) {
    if (width == _laid.width) return _laid.height;
    if (width <= 0) return 0;
    Geometry& g = keptGeometry(width);
    catchUp(g);
    return g.height;
}

void MarkdownLayout::layout(qreal width) {
    if (width == _laid.width) return;
    Geometry next = std::move(keptGeometry(width));
    _kept.erase(_kept.begin());
    if (_laid.width > 0) {
        _kept.insert(_kept.begin(), std::move(_laid));
        if (_kept.size() > kKeptWidths) _kept.pop_back();
    }
    _laid = std::move(next);
    if (_laid.grownBy > 0 && !growLast(_laid, _laid.grownBy)) takeGrowth(_laid);
    _laid.grownBy = 0;
    if (_laid.changedFrom) resegment(_laid, *_laid.changedFrom);
    _laid.changedFrom.reset();
    _laid.linesInvalid = false;
    relayout();
}

QList<InlineSpan> MarkdownLayout::inlineSpans(const QString& text, const TextStyle& style) {
    const CellKey key{style, text};
    auto found = _cellSpans.constFind(key);
    if (found != _cellSpans.constEnd()) return *found;
    QList<InlineSpan> spans =
        MarkdownComponent::generate(_theme, text, GptMarkdownConfig{style}, false);
    _cellSpans.insert(key, spans);
    return spans;
}

MarkdownLayoutContext MarkdownLayout::context() {
    MarkdownLayoutContext c{_theme};
    c.objects = _objects;
    c.objectsElsewhere = _objectsElsewhere;
    c.linksElsewhere = _linksElsewhere;
    c.image = [this](const QString& url) { return imageState(url); };
    c.inlineSpans = [this](const QString& text, const TextStyle& style) {
        return inlineSpans(text, style);
    };
    if (_linkBuilder) {
        c.linkObject = [this](const InlineSpan& label, const QString& url, const QString& title) {
            const QString key = url + u'\n' + title;
            auto found = _linkObjects.constFind(key);
            if (found != _linkObjects.constEnd()) return *found;
            std::shared_ptr<const MarkdownLinkObject> object =
                _linkBuilder(label, url, baseStyle());
            _linkObjects.insert(key, object);
            return object;
        };
    }
    return c;
}

bool MarkdownLayout::selectedFrom(size_t line) const {
    if (line >= _participantLines.size()) return false;
    const size_t texts =
        _textParticipants.size() - (line > 0 ? _participantLines[line - 1].textsToHere : 0);
    const size_t formulas =
        _formulaParticipants.size() - (line > 0 ? _participantLines[line - 1].formulasToHere : 0);
    return std::any_of(_textParticipants.cend() - qsizetype(texts), _textParticipants.cend(),
                       [](const auto& p) { return p->range().has_value(); }) ||
           std::any_of(_formulaParticipants.cend() - qsizetype(formulas),
                       _formulaParticipants.cend(), [](const FormulaParticipant& f) {
                           return f.adapter->selectedContent().has_value();
                       });
}

qreal MarkdownLayout::inkWidthFrom(const Geometry& g, size_t from) {
    qreal widest = 0;
    for (size_t i = std::min(from, g.segments.size()); i < g.segments.size(); ++i)
        for (const Line& line : g.segments[i].lines)
            if (line.laidOut) widest = std::max(widest, line.flow.inkWidth());
    return widest;
}

MarkdownLayout::Placed MarkdownLayout::placeLines(Geometry& g, size_t from) {
    from = std::min(from, g.segments.size());
    const Segment* before = from > 0 ? &g.segments[from - 1] : nullptr;
    const size_t kept = before ? before->firstLine + before->lines.size() : 0;
    g.order.resize(std::min(g.order.size(), kept));
    g.tops.resize(g.order.size());
    qreal y = before ? before->bottom : 0;
    int panels = before ? before->panelsBefore + before->panels : 0;
    Placed placed;
    placed.keptBefore = g.width > 0 && g.order.size() == kept;
    if (!placed.keptBefore) {
        g.order.clear();
        g.tops.clear();
        g.height = 0;
        return placed;
    }
    // Where the pixels may first differ: the lines laid out again keep what their boxes taken
    // over keep, down to the first line that changed.
    MarkdownLayoutContext c = context();
    for (size_t i = from; i < g.segments.size(); ++i) {
        Segment& segment = g.segments[i];
        segment.firstLine = g.order.size();
        segment.panelsBefore = panels;
        for (Line& line : segment.lines) {
            if (!line.laidOut || line.firstPanel != panels) {
                c.codePanels = panels;
                c.pendingObjects.clear();
                c.suppliedObjects = 0;
                c.images.clear();
                MarkdownReusableText reusable;
                line.flow.takeGrowingBlocks(reusable.blocks);
                line.flow.takeTextBoxes(reusable.boxes);
                c.reusable = &reusable;
                line.flow = MarkdownFlow();
                layoutMarkdownLine(line.content, g.width, c, line.flow);
                c.reusable = nullptr;
                line.firstPanel = panels;
                line.stamp = ++_lineStamps;
                line.panels = c.codePanels - panels;
                line.pendingObjects = c.pendingObjects;
                line.images = c.images;
                line.paintsAlone = c.suppliedObjects == 0 && c.images.isEmpty();
                line.scrollLimits.clear();
                line.flow.codeScrollLimits(line.scrollLimits);
                line.laidOut = true;
                line.grown = true;
            }
            if (line.grown && !placed.changedTop) {
                placed.changedTop = y + line.flow.unchangedTop();
                placed.changedArea = line.flow.changedArea();
                if (placed.changedArea) placed.changedArea->rect.translate(0, y);
            } else if (line.grown) {
                placed.changedArea.reset();
            }
            line.grown = false;
            panels += line.panels;
            g.order.push_back(&line);
            g.tops.push_back(y);
            y += line.flow.height;
        }
        segment.bottom = y;
        segment.panels = panels - segment.panelsBefore;
    }
    g.height = y;
    return placed;
}

void MarkdownLayout::relayout(size_t from, bool streamed, std::optional<qreal> inkBefore) {
    from = std::min(from, _laid.segments.size());
    const Segment* before = from > 0 ? &_laid.segments[from - 1] : nullptr;
    const size_t kept = before ? before->firstLine + before->lines.size() : 0;
    const qreal heightBefore = _laid.height;
    // A hovered link anywhere loses its hover look, so that takes a whole repaint.
    const bool hovered = _hoveredOwner;
    // A selection's look may change in any box laid out again.
    const bool selected = selectedFrom(kept);
    const Placed placed = placeLines(_laid, from);
    // What the lines from `from` on painted and paint lies left of this.
    const qreal inkWidth =
        inkBefore ? std::max(*inkBefore, inkWidthFrom(_laid, from)) : _laid.width;
    const bool keepsBefore = placed.keptBefore;
    const std::optional<qreal> changedTop = placed.changedTop;
    rebuildParticipants(kept);
    _hoveredOwner = nullptr;
    _hoveredLink = -1;
    bool scrolled = false;
    // Walking an empty hash still visits its buckets (a first walk allocates them), once per
    // streamed chunk: most layouts never scroll a panel.
    if (!_scroll.isEmpty()) {
        for (auto it = _scroll.begin(); it != _scroll.end(); ++it) {
            const qreal clamped = std::clamp(it.value(), 0.0, scrollLimit(it.key()));
            scrolled = scrolled || clamped != it.value();
            it.value() = clamped;
        }
    }
    Q_EMIT layoutChanged();
    const qreal segmentTop = before ? before->bottom : 0;
    const qreal top = selected ? segmentTop : changedTop.value_or(_laid.height);
    // From the first segment on, only a streamed text that keeps something at its top repaints
    // less than everything.
    const bool whole = !before && !(streamed && top > 0);
    if (whole || hovered || scrolled || !keepsBefore) {
        Q_EMIT repaintNeeded();
        return;
    }
    // A chunk that grew a panel's line in place repaints that line, inside the panel: its
    // corners and border stay as they are. The area is where an unscrolled panel draws the line.
    // A paragraph whose last row went on repaints that row from where the new text starts.
    const bool unscrolled =
        std::all_of(_scroll.cbegin(), _scroll.cend(), [](qreal scroll) { return scroll == 0; });
    // A paragraph whose last row went on into new rows repaints that row from where the new text
    // starts and, whole, the rows below it.
    const qreal bottom = std::max(heightBefore, _laid.height);
    // A selection's look may reach the row's end.
    const qreal right = selected ? _laid.width : std::min(_laid.width, std::ceil(inkWidth));
    if (placed.changedArea && !selected && unscrolled &&
        (placed.changedArea->below || _laid.height == heightBefore)) {
        const QRectF area = placed.changedArea->rect;
        Q_EMIT regionRepaintNeeded(area);
        if (placed.changedArea->below && bottom > area.bottom())
            Q_EMIT regionRepaintNeeded(QRectF(0, area.bottom(), right, bottom - area.bottom()));
        return;
    }
    // A chunk that changed nothing drawn (white space the trim takes) asks for nothing: an empty
    // rectangle would read as "no clip" to a painter.
    if (bottom > top && right > 0) Q_EMIT regionRepaintNeeded(QRectF(0, top, right, bottom - top));
}

void MarkdownLayout::paint(QPainter& painter, QPointF origin, const QRectF& clip) const {
    MarkdownPaintContext c{_theme};
    c.hoveredLinkOwner = _hoveredOwner;
    c.hoveredLink = _hoveredLink;
    c.copied = [this](int panel) { return _copied.contains(panel); };
    c.scroll = [this](int panel) { return _scroll.value(panel); };
    c.clip = clip;
    c.selectionColor = QColor(_theme.accentColor.red(), _theme.accentColor.green(),
                              _theme.accentColor.blue(), 0x55);
    const SelectionLook& look = selectionLook();
    if (!look.ranges.isEmpty())
        c.selected = [&look](const void* box) { return look.ranges.value(box); };
    // Boxes may paint beyond the clip what only the clip keeps right (a panel cut short).
    painter.save();
    if (!clip.isEmpty()) painter.setClipRect(clip, Qt::IntersectClip);
    auto first = _laid.tops.begin();
    if (!clip.isEmpty())
        first = std::upper_bound(_laid.tops.begin(), _laid.tops.end(), clip.top() - origin.y());
    if (first != _laid.tops.begin()) --first;
    for (auto it = first; it != _laid.tops.end(); ++it) {
        const qreal top = origin.y() + *it;
        if (!clip.isEmpty() && top > clip.bottom()) break;
        const MarkdownFlow& flow = _laid.order[it - _laid.tops.begin()]->flow;
        // The line above the clip, when the clip lies below all the lines (a view's strip that
        // another layout paints): its antialiased edges reach a pixel past it at most.
        if (!clip.isEmpty() && top + flow.height + 1 < clip.top()) continue;
        flow.paint(painter, QPointF(origin.x(), top), c);
    }
    for (const FormulaParticipant* f : look.formulas)
        f->adapter->paintHighlight(painter, origin + f->rect->topLeft(), c.selectionColor);
    painter.restore();
}

bool MarkdownLayout::isUntouched() const {
    if (_hoveredOwner || !_copied.isEmpty()) return false;
    if (std::any_of(_scroll.cbegin(), _scroll.cend(), [](qreal s) { return s != 0; })) return false;
    const SelectionLook& look = selectionLook();
    return look.ranges.isEmpty() && look.formulas.empty();
}

bool MarkdownLayout::paintsAloneIn(const QRectF& region) const {
    if (!isUntouched()) return false;
    auto it = std::upper_bound(_laid.tops.begin(), _laid.tops.end(), region.top());
    if (it != _laid.tops.begin()) --it;
    for (; it != _laid.tops.end() && *it < region.bottom(); ++it)
        if (!_laid.order[it - _laid.tops.begin()]->paintsAlone) return false;
    return true;
}

const MarkdownLayout::SelectionLook& MarkdownLayout::selectionLook() const {
    if (_selectionLook) return *_selectionLook;
    SelectionLook& look = _selectionLook.emplace();
    for (const auto& p : _textParticipants)
        if (const auto r = p->range()) look.ranges[p->owner()].append(*r);
    for (const FormulaParticipant& f : _formulaParticipants)
        if (f.adapter->value().status != framework::SelectionStatus::None)
            look.formulas.push_back(&f);
    return look;
}

MarkdownHit MarkdownLayout::hitAt(QPointF position) const {
    if (position.x() < 0 || position.x() > _laid.width || _laid.tops.empty()) return {};
    auto it = std::upper_bound(_laid.tops.begin(), _laid.tops.end(), position.y());
    if (it == _laid.tops.begin()) return {};
    --it;
    const Line& line = *_laid.order[it - _laid.tops.begin()];
    if (position.y() >= *it + line.flow.height) return {};
    return line.flow.hit(position - QPointF(0, *it));
}

Qt::CursorShape MarkdownLayout::cursorAt(QPointF position) const {
    const MarkdownHit hit = hitAt(position);
    return hit.kind == MarkdownHit::Kind::Link || hit.kind == MarkdownHit::Kind::CopyButton
               ? Qt::PointingHandCursor
               : Qt::ArrowCursor;
}

bool MarkdownLayout::mouseMove(QPointF position) {
    if (_dragStart) {
        scrollPanel(_pressed.index, _dragScroll - (position.x() - _dragStart->x()));
        return true;
    }
    const MarkdownHit hit = hitAt(position);
    const bool onLink = hit.kind == MarkdownHit::Kind::Link;
    const void* owner = onLink ? hit.owner : nullptr;
    const int link = onLink ? hit.index : -1;
    if (owner == _hoveredOwner && link == _hoveredLink) return false;
    _hoveredOwner = owner;
    _hoveredLink = link;
    _hoveredUrl = onLink ? hit.url : QString();
    Q_EMIT repaintNeeded();
    return true;
}

void MarkdownLayout::leave() {
    if (!_hoveredOwner) return;
    _hoveredOwner = nullptr;
    _hoveredLink = -1;
    _hoveredUrl.clear();
    Q_EMIT repaintNeeded();
}

bool MarkdownLayout::mousePress(QPointF position, Qt::MouseButton button) {
    if (button != Qt::LeftButton) return false;
    _pressed = hitAt(position);
    if (_pressed.kind == MarkdownHit::Kind::CodeBody && scrollLimit(_pressed.index) > 0) {
        _dragStart = position;
        _dragScroll = _scroll.value(_pressed.index);
    }
    return _pressed.kind != MarkdownHit::Kind::None;
}

bool MarkdownLayout::mouseRelease(QPointF position, Qt::MouseButton button) {
    if (button != Qt::LeftButton) return false;
    const MarkdownHit pressed = std::exchange(_pressed, MarkdownHit{});
    _dragStart.reset();
    const MarkdownHit released = hitAt(position);
    if (pressed.kind == MarkdownHit::Kind::None || released.kind != pressed.kind ||
        released.index != pressed.index || released.owner != pressed.owner)
        return pressed.kind != MarkdownHit::Kind::None;
    if (pressed.kind == MarkdownHit::Kind::Link) {
        if (_onLinkTap) _onLinkTap(pressed.url, pressed.title);
    } else if (pressed.kind == MarkdownHit::Kind::CopyButton) {
        QGuiApplication::clipboard()->setText(pressed.code);
        const int panel = pressed.index;
        _copied.insert(panel);
        Q_EMIT repaintNeeded();
        // Each press schedules its own reset; the first one to run clears the label.
        QTimer::singleShot(copiedDuration, this, [this, panel] {
            if (_copied.remove(panel)) Q_EMIT repaintNeeded();
        });
    }
    return true;
}

bool MarkdownLayout::wheel(QPointF position, QPoint angleDelta, Qt::KeyboardModifiers modifiers) {
    if (!(modifiers & Qt::ShiftModifier)) return false;
    const MarkdownHit hit = hitAt(position);
    if (hit.kind != MarkdownHit::Kind::CodeBody && hit.kind != MarkdownHit::Kind::CopyButton)
        return false;
    if (scrollLimit(hit.index) <= 0) return false;
    // Some platforms turn a Shift+wheel into a horizontal one.
    const int delta = angleDelta.x() != 0 ? angleDelta.x() : angleDelta.y();
    scrollPanel(hit.index, _scroll.value(hit.index) - delta / 2.0);
    return true;
}

qreal MarkdownLayout::scrollLimit(int panel) const {
    for (const Line* line : _laid.order)
        if (panel >= line->firstPanel && panel < line->firstPanel + line->panels)
            return line->scrollLimits.value(panel);
    return 0;
}

void MarkdownLayout::scrollPanel(int panel, qreal to) {
    const qreal clamped = std::clamp(to, 0.0, scrollLimit(panel));
    if (clamped == _scroll.value(panel)) return;
    _scroll.insert(panel, clamped);
    Q_EMIT repaintNeeded();
}

MarkdownImageState MarkdownLayout::imageState(const QString& url) {
    const auto found = _images.constFind(url);
    if (found != _images.constEnd()) return *found;
    _images.insert(url, {});
    startImage(url);
    return _images.value(url);
}

void MarkdownLayout::startImage(const QString& url) {
    if (!_loadRemoteImages || !framework::NetworkImageCache::isAllowedUrl(url)) {
        _images[url].status = MarkdownImageState::Status::Refused;
        return;
    }
    auto onProgress = [this, url](qint64 received, qint64 total) {
        MarkdownImageState& state = _images[url];
        if (state.status != MarkdownImageState::Status::Loading) return;
        state.progress = total > 0 ? double(received) / double(total) : 1.0;
        Q_EMIT repaintNeeded();
    };
    // The text is outside input: its pictures go through the web fetch policy.
    framework::bindTo(
        this, framework::NetworkImageCache::instance().fetchGuarded(url, onProgress, this),
        [this, url](const framework::NetworkImageCache::GuardedImage& fetched) {
            MarkdownImageState& state = _images[url];
            QImage image;
            if (fetched.bytes) image.loadFromData(*fetched.bytes);
            state.status = fetched.refused  ? MarkdownImageState::Status::Refused
                           : image.isNull() ? MarkdownImageState::Status::Failed
                                            : MarkdownImageState::Status::Ready;
            state.image = image;
            invalidateWhere([&](const Line& line) { return line.images.contains(url); });
        },
        QStringLiteral("Markdown image"));
}

}  // namespace widgets
