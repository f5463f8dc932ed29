#pragma once

#include <QHash>
#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QRectF>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "framework/theme/text_style.h"
#include "widgets/markdown/gpt_markdown_theme_data.h"
#include "widgets/markdown/markdown_flow.h"
#include "widgets/markdown/markdown_link_object.h"

class QPainter;

namespace framework {
class SelectionArea;
class SelectionParticipant;
}  // namespace framework

namespace widgets {

class MarkdownDocument;
class MarkdownObjectRenderer;
class MarkdownTextSelection;
class SelectableAdapter;

// A markdown text laid out at a width, painted into any rectangle: the paintable face of the
// markdown view, for hosts that draw many messages without a widget each (a chat list), and the
// engine of DriskMarkdown.
//
// The text is generated in segments (MarkdownDocument) and cut into lines at its top-level line
// breaks; each line is laid out once per width and theme and kept while its content stays, so a
// streamed answer that grows at its end lays out only its last lines again. The lines of the
// width before the last one are kept too (a host that measures at one width and paints at
// another lays out each piece once per width, not the whole text); a kept width takes the
// changes since it was last asked for when it is asked for again. A theme, brightness or style
// change generates and lays out everything again.
//
// Interaction runs on the events the host forwards, in layout coordinates: links take the hover
// colour and a tap calls the current link handler (nothing is opened here); a code panel's copy
// button copies its code and shows "Copied!" for copiedDuration; a code panel scrolls
// horizontally by Shift+wheel and by dragging its body. Images load through NetworkImageCache
// (http and https only; any other address shows the error placeholder).
//
// Formulas and closed mermaid fences ask the installed MarkdownObjectRenderer; until it has an
// object they show their placeholder, and when it arrives only the lines holding it are laid out
// again (layoutChanged). UI thread only.
class MarkdownLayout : public QObject {
    Q_OBJECT
public:
    using LinkHandler = std::function<void(const QString& url, const QString& title)>;

    explicit MarkdownLayout(QObject* parent = nullptr);
    ~MarkdownLayout() override;

    // The markdown text. A text that extends the previous one is generated again only from its
    // last stable boundary on.
    void setContent(const QString& markdown);
    // Streams: the same as setContent(content() + chunk), without comparing the texts.
    void appendContent(QStringView chunk);
    const QString& content() const { return _content; }
    // The style of plain text; none: the theme's body style.
    void setStyle(std::optional<framework::TextStyle> style);
    const std::optional<framework::TextStyle>& style() const { return _style; }
    // The palette; none: derived from the installed application theme, following its changes.
    void setTheme(std::optional<GptMarkdownThemeData> theme);
    const GptMarkdownThemeData& theme() const { return _theme; }
    void setOnLinkTap(LinkHandler handler) { _onLinkTap = std::move(handler); }
    void setObjectRenderer(MarkdownObjectRenderer* renderer);
    // Draws every link through `builder` (empty: the layout's own link drawing). The objects
    // are built once per link target and title, until the builder, style or theme changes.
    void setLinkBuilder(MarkdownLinkBuilder builder);
    bool hasLinkBuilder() const { return bool(_linkBuilder); }
    bool hasObjectRenderer() const;
    // A copy standing in for a layout that has an object renderer (`objects`) or a link builder
    // (`links`): its lines holding formulas and closed diagrams, or links, do not paint alone
    // (paintsAloneIn), as that layout draws them otherwise. Set before the content.
    void setSuppliedElsewhere(bool objects, bool links);
    // Off: no picture is fetched, each shows its alternative text. Set before the content.
    void setLoadRemoteImages(bool load) { _loadRemoteImages = load; }

    // Lays out at `width` (lines already laid out at that width are kept).
    void layout(qreal width);
    qreal width() const { return _laid.width; }
    qreal height() const { return _laid.height; }
    // The height at `width`, which stays the width laid out for painting and events.
    qreal heightAt(qreal width);

    // Paints with the layout's top left at `origin`; `clip`, in painter coordinates, limits what
    // is painted (empty: nothing is left out).
    void paint(QPainter& painter, QPointF origin, const QRectF& clip = {}) const;

    // Forwarded events, positions relative to the layout's top left. Each returns whether the
    // layout took the event; repaintNeeded tells when the look changed.
    bool mouseMove(QPointF position);
    bool mousePress(QPointF position, Qt::MouseButton button);
    bool mouseRelease(QPointF position, Qt::MouseButton button);
    bool wheel(QPointF position, QPoint angleDelta, Qt::KeyboardModifiers modifiers);
    void leave();
    Qt::CursorShape cursorAt(QPointF position) const;

    // Whether what `region` (layout coordinates) shows comes from the text and the theme alone:
    // no formula, diagram, picture or link object there, no link hovered, no copy button showing
    // "Copied!", no panel scrolled and nothing selected. Another layout of the same text, theme
    // and style at the same width, without renderer, pictures or link builder, paints it alike.
    bool paintsAloneIn(const QRectF& region) const;
    // No link hovered, no copy button showing "Copied!", no panel scrolled, nothing selected.
    bool isUntouched() const;

    // What lies at a point: a link, a copy button or a code panel's body.
    MarkdownHit hitAt(QPointF position) const;
    // Code panels are numbered in document order from 0.
    qreal codeScroll(int panel) const { return _scroll.value(panel); }
    bool isCopied(int panel) const { return _copied.contains(panel); }
    const QString& hoveredLinkUrl() const { return _hoveredUrl; }

    // Takes part in `area`'s selection: the text by character position, each formula as one
    // unit that copies as its TeX source. `toArea` maps layout coordinates to the area's.
    // Without an area (null) nothing is selectable. A new layout (a streamed chunk, another
    // width) ends the selection.
    void setSelectionArea(framework::SelectionArea* area, std::function<QPointF(QPointF)> toArea);

    // How long a copy button shows "Copied!".
    std::chrono::milliseconds copiedDuration{2000};

Q_SIGNALS:
    void repaintNeeded();
    // Only `region` (layout coordinates) looks different: a streamed chunk repaints from where
    // what it laid out again first paints otherwise (the code line, table row or paragraph row
    // that changed, the bottom of a grown panel) down to the lower of the old and new bottoms;
    // a code line grown in place, in a panel that kept its size, repaints only inside the panel.
    void regionRepaintNeeded(const QRectF& region);
    // The height may have changed: the host lays out again and repaints.
    void layoutChanged();

private:
    struct Line {
        MarkdownLine content;
        MarkdownFlow flow;
        bool laidOut = false;
        quint64 stamp = 0;  // new with every layout of this line
        int firstPanel = 0;
        int panels = 0;
        QSet<QString> pendingObjects;
        QSet<QString> images;
        // Paints from its content and the theme alone (MarkdownLayoutContext::suppliedObjects).
        bool paintsAlone = true;
        QHash<int, qreal> scrollLimits;
        // Laid out again since it was last placed: it may paint otherwise below its flow's
        // unchangedTop.
        bool grown = false;
    };
    struct Segment {
        std::vector<Line> lines;
        // Where it stands once laid out: its first line's number, its bottom (kept, not summed
        // again, so the lines below stand where a layout of the whole text puts them) and the
        // code panels before it and in it.
        size_t firstLine = 0;
        qreal bottom = 0;
        int panelsBefore = 0;
        int panels = 0;
    };

    // The lines at one width and where they stand.
    struct Geometry {
        qreal width = 0;
        std::vector<Segment> segments;
        std::vector<const Line*> order;  // every line, top to bottom
        std::vector<qreal> tops;
        qreal height = 0;
        // A kept width: the document's segments from this one on changed since it was laid out.
        std::optional<qsizetype> changedFrom;
        // A kept width with no change otherwise: how many characters the document's last run
        // grew by since it was laid out.
        qsizetype grownBy = 0;
        bool linesInvalid = false;  // some lines wait for a layout
    };

    // Brings the segments of `g` from `first` on to the document's; the lines of its segment
    // `first` stay where their content does. Returns whether any line was there to take over.
    bool resegment(Geometry& g, qsizetype first);
    // `inkBefore`: how far right the painted lines from `first` on painted before the change.
    void rebuildChanged(qsizetype first, qreal inkBefore);
    // Lays out again only the last line of the painted lines when the document's last change
    // appended to the run that ends it, the text of a paragraph, heading, list row or quote;
    // false, changing nothing, otherwise.
    bool growLastLine(qsizetype first, qreal inkBefore);
    // The document took a change from its segment `first` on: the painted lines follow it.
    void takeChange(qsizetype first);
    // Lays out the last line of `g` again with the last `growth` characters of the document's
    // last run appended, when it is that run's paragraph, heading, list row or quote; false,
    // changing nothing, otherwise.
    bool growLast(Geometry& g, qsizetype growth);
    // Makes a growth `g` has not laid out a change of its last segment.
    void takeGrowth(Geometry& g);
    void regenerate();
    struct Placed {
        bool keptBefore = false;  // the lines above `segment` stayed (false: none are placed)
        std::optional<qreal> changedTop;  // where the pixels may first differ
        // When only one line changed, inside one panel of the same size, or at the end of its
        // last paragraph: all that may differ.
        std::optional<MarkdownChangedArea> changedArea;
    };
    // Lays out the lines of `g`'s segments from `segment` on that need it, and places them.
    Placed placeLines(Geometry& g, size_t segment);
    // How far right the laid-out lines of the segments from `segment` on may paint.
    static qreal inkWidthFrom(const Geometry& g, size_t segment);
    // Lays out and places the painted lines from `segment` on, and tells the host.
    // `streamed`: the first of them took over the lines of its earlier self, whose boxes tell
    // what still paints as before. `inkBefore`: how far right those lines painted before (none:
    // the repaint is as wide as the layout).
    void relayout(size_t segment = 0, bool streamed = false,
                  std::optional<qreal> inkBefore = std::nullopt);
    // The kept geometry of `width`: one kept before, the oldest one kept taken over (its
    // shaping stays), or a new one with the painted lines' content.
    Geometry& keptGeometry(qreal width);
    void catchUp(Geometry& g);
    void invalidateWhere(const std::function<bool(const Line&)>& test);
    // Whether anything is selected in the lines from `line` (in top to bottom order) on.
    bool selectedFrom(size_t line) const;
    MarkdownLayoutContext context();
    MarkdownImageState imageState(const QString& url);
    void startImage(const QString& url);
    void scrollPanel(int panel, qreal to);
    qreal scrollLimit(int panel) const;
    framework::TextStyle baseStyle() const;
    QList<InlineSpan> inlineSpans(const QString& text, const framework::TextStyle& style);

    // The lines before `unchanged` (in top to bottom order) are those the participants were
    // last collected from.
    void rebuildParticipants(size_t unchanged = 0);

    QPointer<framework::SelectionArea> _selectionArea;
    std::function<QPointF(QPointF)> _toArea;
    std::vector<std::unique_ptr<MarkdownTextSelection>> _textParticipants;
    struct FormulaParticipant {
        std::unique_ptr<SelectableAdapter> adapter;
        std::shared_ptr<QRectF> rect;  // in layout coordinates
        quint64 serial = 0;
        qsizetype position = 0;
    };
    std::vector<FormulaParticipant> _formulaParticipants;
    // What the participants were collected from, line by line, so a streamed chunk collects
    // again only from the first line that changed: its layout stamp, its top and how many text
    // and formula participants this line and those above it gave. All participants in document
    // order beside it.
    struct ParticipantLine {
        quint64 stamp = 0;
        qreal top = 0;
        size_t textsToHere = 0;
        size_t formulasToHere = 0;
    };
    std::vector<ParticipantLine> _participantLines;
    QList<framework::SelectionParticipant*> _participantOrder;
    quint64 _lineStamps = 0;
    // What a paint highlights: the selected ranges by their box, and the formulas holding a
    // selection. Gathered at the first paint after the selection or the participants changed;
    // a long answer holds thousands of participants and paints a strip per streamed chunk.
    struct SelectionLook {
        QHash<const void*, QList<std::pair<qsizetype, qsizetype>>> ranges;
        std::vector<const FormulaParticipant*> formulas;
    };
    const SelectionLook& selectionLook() const;
    mutable std::optional<SelectionLook> _selectionLook;

    QString _content;
    std::optional<framework::TextStyle> _style;
    std::optional<GptMarkdownThemeData> _explicitTheme;
    GptMarkdownThemeData _theme;
    std::unique_ptr<MarkdownDocument> _document;
    Geometry _laid;  // the width painted
    // Other widths asked for lately, the latest first.
    static constexpr size_t kKeptWidths = 1;
    std::vector<Geometry> _kept;
    LinkHandler _onLinkTap;
    MarkdownLinkBuilder _linkBuilder;
    bool _loadRemoteImages = true;
    bool _objectsElsewhere = false;
    bool _linksElsewhere = false;
    QHash<QString, std::shared_ptr<const MarkdownLinkObject>> _linkObjects;
    QPointer<MarkdownObjectRenderer> _objects;
    QHash<QString, MarkdownImageState> _images;
    // The spans of table cells, by their text and style.
    struct CellKey {
        framework::TextStyle style;
        QString text;
        bool operator==(const CellKey&) const = default;
    };
    friend size_t qHash(const CellKey& k, size_t seed) {
        return qHashMulti(seed, k.text, k.style.size, k.style.weight);
    }
    QHash<CellKey, QList<InlineSpan>> _cellSpans;
    QHash<int, qreal> _scroll;
    QSet<int> _copied;
    const void* _hoveredOwner = nullptr;
    int _hoveredLink = -1;
    QString _hoveredUrl;
    MarkdownHit _pressed;
    std::optional<QPointF> _dragStart;
    qreal _dragScroll = 0;
};

}  // namespace widgets
