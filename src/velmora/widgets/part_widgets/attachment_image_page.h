#pragma once

#include <QImage>
#include <QWidget>

namespace velmora {

// A picture on a black page over the whole window, under a black title bar whose white back
// button closes it; the wheel zooms and a drag pans. The picture is decoded off the UI thread
// (a remote one through the network image cache); when it cannot be shown, a white broken-image
// icon takes its place. Esc closes it before any window shortcut of the page below sees the key.
// Deletes itself when closed. UI thread only.
class AttachmentImagePage : public QWidget {
    Q_OBJECT
public:
    static AttachmentImagePage* open(QWidget* context, const QString& path, bool remote);

    enum class State { Loading, Ready, Failed };
    State state() const { return _state; }
    qreal zoom() const { return _zoom; }

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    explicit AttachmentImagePage(QWidget* window);
    void show(QImage image);

    State _state = State::Loading;
    QImage _image;
    qreal _zoom = 1;
    QPointF _pan;
    QPointF _dragFrom;
};

}  // namespace velmora
