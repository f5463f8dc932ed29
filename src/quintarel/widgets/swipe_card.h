#pragma once

#include <QVariantAnimation>
#include <QWidget>
#include <functional>

namespace quintarel {

// A card over its red swipe background with a white bin: dragged from the end towards the start
// past a third of its width it asks to delete (onSwiped), else it slides back; slideBack() returns
// it after a "no". A click or Enter runs onTap (when given); Delete asks the same as the swipe. The
// card takes its face's size hint and height for width. UI thread.
class SwipeCard : public QWidget {
public:
    static constexpr int kSwipeBackMs = 200;

    SwipeCard(QWidget* face, std::function<void()> onTap, std::function<void()> onSwiped,
              QWidget* parent);

    int offset() const { return _offset; }
    void slideBack();
    void setOffset(int offset);

    QSize sizeHint() const override;
    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QWidget* _face;
    std::function<void()> _onTap;
    std::function<void()> _onSwiped;
    QVariantAnimation _back;
    qreal _pressX = 0;
    bool _dragging = false;
    int _offset = 0;
};

}  // namespace quintarel
