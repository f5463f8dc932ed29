#pragma once

#include <QFont>
#include <QImage>
#include <QList>
#include <QRegion>
#include <QWidget>
#include <memory>
#include <optional>
#include <vector>

#include "widgets/markdown/markdown_aside_painter.h"
#include "widgets/markdown/markdown_layout.h"

namespace widgets {

// The markdown view of the system: a widget over one MarkdownLayout, as wide as it is given and
// as high as its content at that width (height-for-width). It forwards its mouse and wheel
// events to the layout; links call onLinkTap (url, title) and open nothing themselves.
// Streaming: setContent with a text that extends the previous one re-lays out only the tail; an
// opaque view (autoFillBackground) that grows asks for the strip it gained with its own updates,
// so both are painted together.
// Inside a framework::SelectionArea (found among its ancestors when shown) its text and
// formulas are selectable and show the text cursor; outside one nothing is.
// Painting aside (setPaintsGrowthAside): while on, a growing text is laid out and painted on a
// worker (MarkdownAsidePainter) as long as nothing here draws it otherwise: the view shows the
// worker's pictures of what grew and takes its height from there, and its own layout takes the
// text in batches, or at once when the text is touched (a mouse press, move or wheel, a new
// width, style, theme or link builder), when painting aside goes off and the worker has shown
// all, or when a picture is declined (a formula, diagram or link object of its own). While the
// view's layout has something of its own to show (a hovered link, a selection), the strips a piece
// repaints go to the worker when they show only what the text and the theme draw, over the view's
// opaque ground; until the image arrives a strip keeps what it showed, and a strip the view gained
// shows its ground. Anything else paints here. UI thread only.
class DriskMarkdown : public QWidget {
    Q_OBJECT
public:
    explicit DriskMarkdown(QWidget* parent = nullptr);
    explicit DriskMarkdown(const QString& content, QWidget* parent = nullptr);

    void setContent(const QString& content);
    void appendContent(QStringView chunk);
    const QString& content() const { return _growing ? _text : _layout.content(); }
    void setStyle(std::optional<framework::TextStyle> style);
    void setOnLinkTap(MarkdownLayout::LinkHandler handler) {
        _layout.setOnLinkTap(std::move(handler));
    }

    void setLinkBuilder(MarkdownLinkBuilder builder);
    // Off: pictures are not fetched and show their alternative text. Set before the content.
    void setLoadRemoteImages(bool load) { _layout.setLoadRemoteImages(load); }

    // The layout painted here; while the growth is painted aside it may be behind content().
    MarkdownLayout& layoutObject() { return _layout; }
    // The width laid out and the height shown at it.
    QSizeF laidOutSize() const;

    // On: a growing text's strips are painted aside, over `ground` (none: the background the
    // view fills itself with, when it fills one of a single opaque colour; else nothing is). A
    // view that fills its background fills it in its own paint from then on (autoFillBackground
    // reads false). Off: everything paints here again, and strips still waiting are painted at
    // once.
    void setPaintsGrowthAside(bool on, std::optional<QColor> ground = std::nullopt);

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return {0, 0}; }

Q_SIGNALS:
    // laidOutSize may have changed.
    void laidOut();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    // Takes `strip` to the worker when it can be painted there; false: it paints here.
    bool paintAside(const QRect& strip);
    void askAside();
    void takeAside(quint64 ticket, const QImage& image, const QRectF& rect);
    // Paints here whatever waits for the worker, whose answer no longer counts.
    void stopWaiting();
    std::optional<QColor> asideGround() const;
    bool atWholePixels() const;
    MarkdownAsideRequest asideRequest() const;
    // What the asks last told the worker of the theme and font; made again when they change.
    mutable std::shared_ptr<const GptMarkdownThemeData> _askedTheme;
    mutable QFont _askedFont;
    mutable QString _askedFontText;
    void makeAside();

    // The growth painted aside alone: the layout here is behind and the screen shows the
    // worker's pictures of what grew since.
    bool startGrowing();
    void askGrowth();
    void takeGrowth(quint64 ticket, const MarkdownAsideGrowth& growth);
    // The layout takes the text up to `length`, which the screen shows already.
    void takeShownText(qsizetype length);
    // Keeps only the pictures of what lies just below the view's visible part.
    void dropShownPictures();
    // Drops the pictures `drop` picks; their images are freed on the worker.
    template <typename Drop>
    void dropPictures(Drop drop);
    // The layout takes all the text and paints what the pictures have not shown; the host
    // hears of a new height at once, or (`tellNow` false) once the event loop comes round.
    void stopGrowing(bool tellNow = true);
    // From inside the layout's signals, which cannot take text: stops at the next chance.
    void stopGrowingSoon();
    void setLaidOutHeight(int height);

    mutable MarkdownLayout _layout;
    int _laidOutHeight = 0;
    bool _asideOn = false;
    // What the view's own paint fills under its text: the given ground while painting aside
    // over one; its background, once painting aside took autoFillBackground over.
    enum class OwnGround { None, Given, Background };
    OwnGround _ground = OwnGround::None;
    std::optional<QColor> _asideGround;
    // A child, made at the first strip painted aside and dropped when the text starts anew.
    MarkdownAsidePainter* _aside = nullptr;
    void dropAside();
    QRegion _awaiting;  // strips the worker will paint
    bool _askPosted = false;
    // Asks not yet answered, oldest first, each with the strips changed after it was made.
    struct Ask {
        quint64 ticket = 0;
        QRegion changedSince;
    };
    QList<Ask> _asks;
    QImage _painted;  // the last answer, while the text is as it was painted
    QRect _paintedRect;

    bool _growing = false;
    bool _stopPosted = false;
    bool _quiet = false;      // the layout takes text the screen shows already
    bool _tellLater = false;  // the layout takes text in the middle of a host's layout
    bool _growthPosted = false;
    QString _text;               // all of it, while growing
    qsizetype _shownLength = 0;  // what the screen shows of it
    quint64 _followTicket = 0;
    // The pictures of what grew, oldest first, each with what no later one covers.
    struct Picture {
        QImage image;
        QRect rect;
        QRegion shows;
    };
    std::vector<Picture> _pictures;
};

}  // namespace widgets
