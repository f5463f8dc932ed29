#pragma once

#include <QWidget>
#include <optional>

#include "widgets/markdown/markdown_layout.h"

namespace widgets {

// The markdown view of the system: a widget over one MarkdownLayout, as wide as it is given and
// as high as its content at that width (height-for-width). It forwards its mouse and wheel
// events to the layout; links call onLinkTap (url, title) and open nothing themselves.
// Streaming: setContent with a text that extends the previous one re-lays out only the tail; an
// opaque view (autoFillBackground) that grows asks for the strip it gained with its own updates,
// so both are painted together.
// Inside a framework::SelectionArea (found among its ancestors when shown) its text and
// formulas are selectable and show the text cursor; outside one nothing is. UI thread only.
class DriskMarkdown : public QWidget {
    Q_OBJECT
public:
    explicit DriskMarkdown(QWidget* parent = nullptr);
    explicit DriskMarkdown(const QString& content, QWidget* parent = nullptr);

    void setContent(const QString& content);
    void appendContent(QStringView chunk) { _layout.appendContent(chunk); }
    const QString& content() const { return _layout.content(); }
    void setStyle(std::optional<framework::TextStyle> style) { _layout.setStyle(std::move(style)); }
    void setOnLinkTap(MarkdownLayout::LinkHandler handler) {
        _layout.setOnLinkTap(std::move(handler));
    }

    void setLinkBuilder(MarkdownLinkBuilder builder) { _layout.setLinkBuilder(std::move(builder)); }
    // Off: pictures are not fetched and show their alternative text. Set before the content.
    void setLoadRemoteImages(bool load) { _layout.setLoadRemoteImages(load); }

    MarkdownLayout& layoutObject() { return _layout; }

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
    mutable MarkdownLayout _layout;
    int _laidOutHeight = 0;
};

}  // namespace widgets
