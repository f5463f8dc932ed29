#pragma once

#include <QImage>
#include <QList>
#include <QRegion>
#include <QWidget>
#include <optional>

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
// Painting aside (setPaintsGrowthAside): while on, the strips that a growing text repaints are
// painted on a worker (MarkdownAsidePainter) when they show only what the text and the theme
// draw, over the view's opaque ground; until the image arrives a strip keeps what it showed, and a
// strip the view gained shows its ground. Anything else paints here. UI thread only.
class DriskMarkdown : public QWidget {
    Q_OBJECT
public:
    explicit DriskMarkdown(QWidget* parent = nullptr);
    explicit DriskMarkdown(const QString& content, QWidget* parent = nullptr);

    void setContent(const QString& content);
    void appendContent(QStringView chunk);
    const QString& content() const { return _layout.content(); }
    void setStyle(std::optional<framework::TextStyle> style) { _layout.setStyle(std::move(style)); }
    void setOnLinkTap(MarkdownLayout::LinkHandler handler) {
        _layout.setOnLinkTap(std::move(handler));
    }

    void setLinkBuilder(MarkdownLinkBuilder builder) { _layout.setLinkBuilder(std::move(builder)); }
    // Off: pictures are not fetched and show their alternative text. Set before the content.
    void setLoadRemoteImages(bool load) { _layout.setLoadRemoteImages(load); }

    MarkdownLayout& layoutObject() { return _layout; }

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
};

}  // namespace widgets
