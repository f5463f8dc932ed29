#pragma once

#include <QGraphicsView>
#include <QString>

class QGraphicsPixmapItem;

namespace client {

// The full-page preview of a local picture: on black, first fitted to the view, zoomed by the
// wheel (1.25 times a notch, from a tenth to twenty times the fitted size) and moved by
// dragging. The file is decoded on a pool thread, as a photo of many megapixels would hold the
// UI thread; one that does not decode shows the fallback picture. UI thread.
class ImagePreviewView : public QGraphicsView {
    Q_OBJECT
public:
    explicit ImagePreviewView(QString path, QWidget* parent = nullptr);

    bool isLoaded() const { return _loaded; }
    bool showsFallback() const { return _fallback; }
    // The scale relative to the fitted picture.
    double zoom() const { return _zoom; }
    void zoomBy(int notches);

Q_SIGNALS:
    void loaded();

protected:
    void wheelEvent(QWheelEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void showPicture(const QImage& image);
    void applyZoom();

    QGraphicsPixmapItem* _item;
    bool _loaded = false;
    bool _fallback = false;
    double _zoom = 1.0;
};

}  // namespace client
