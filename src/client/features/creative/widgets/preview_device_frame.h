#pragma once

#include <QPointer>
#include <QPropertyAnimation>
#include <QRectF>
#include <QSizeF>
#include <QWidget>

namespace client {

// The phone frame's geometry for the space a pane offers: a 393 × 852 screen scaled down to fit,
// never wider than 393 nor taller than 852, and never negative.
struct PhonePreviewGeometry {
    double screenWidth = 0;
    double screenHeight = 0;
    double frameWidth = 0;
    double frameHeight = 0;

    static constexpr double kMargins[4] = {6, 8, 6, 12};  // left, top, right, bottom

    static PhonePreviewGeometry forAvailable(double width, double height);
    bool operator==(const PhonePreviewGeometry&) const = default;
};

// The desktop frame's geometry: a box 36 smaller than the pane holding the monitor, a gap of 8,
// a stand neck 88 × 8 and a foot 150 × 5.
struct DesktopPreviewGeometry {
    double boxWidth = 0;
    double boxHeight = 0;
    double monitorHeight = 0;

    static DesktopPreviewGeometry forAvailable(double width, double height);
    bool operator==(const DesktopPreviewGeometry&) const = default;
};

// A device drawn around the preview's card view, centred in the space it is given; a change of
// that space animates the device's size over 220 ms (ease-out cubic). Takes the content over.
// UI thread.
class PreviewDeviceFrame : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QSizeF deviceSize READ deviceSize WRITE setDeviceSize)
public:
    static constexpr int kAnimationMs = 220;

    QWidget* content() const { return _content; }
    QSizeF deviceSize() const { return _deviceSize; }
    void setDeviceSize(QSizeF size);
    // Where the device is going, for the space the frame has now.
    QSizeF targetSize() const { return _target; }
    // The content's rectangle inside the device drawn at `size`, in device coordinates.
    virtual QRectF screenRect(QSizeF size) const = 0;

protected:
    PreviewDeviceFrame(QWidget* content, QWidget* parent);
    virtual QSizeF targetFor(QSizeF available) const = 0;
    virtual double screenRadius() const = 0;
    QRectF deviceRect() const;
    void resizeEvent(QResizeEvent* event) override;

private:
    void placeContent();

    QPointer<QWidget> _content;
    QSizeF _deviceSize;
    QSizeF _target;
    QPropertyAnimation _animation;
    bool _sized = false;
};

// A phone: dark body with a thin light border, corner radius 42, the screen clipped to radius
// 34 and a notch 116 × 26 on its top edge.
class PhonePreviewFrame : public PreviewDeviceFrame {
    Q_OBJECT
public:
    explicit PhonePreviewFrame(QWidget* content, QWidget* parent = nullptr);
    QRectF screenRect(QSizeF size) const override;

protected:
    QSizeF targetFor(QSizeF available) const override;
    double screenRadius() const override { return 34; }
    void paintEvent(QPaintEvent* event) override;
};

// A monitor on a stand: inner margin 6, corner radius 14, the screen clipped to radius 8.
class DesktopPreviewFrame : public PreviewDeviceFrame {
    Q_OBJECT
public:
    explicit DesktopPreviewFrame(QWidget* content, QWidget* parent = nullptr);
    QRectF screenRect(QSizeF size) const override;

protected:
    QSizeF targetFor(QSizeF available) const override;
    double screenRadius() const override { return 8; }
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace client
