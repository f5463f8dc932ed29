#pragma once

#include <QColor>
#include <QImage>
#include <QPixmap>
#include <QString>
#include <QWidget>
#include <optional>

namespace client {

// A picture from a network address through the shared image cache, decoded on a worker and
// cropped to cover the widget with rounded corners. Without an address the `emptyIcon` is drawn;
// when the fetch fails, or the bytes are no picture, the `failedIcon`. Both icons are centred. UI
// thread.
class LibraryCoverImage : public QWidget {
    Q_OBJECT
public:
    struct Icon {
        QString name;
        int size = 32;
        QColor color;
    };

    LibraryCoverImage(QString url, Icon emptyIcon, Icon failedIcon, int radius,
                      QWidget* parent = nullptr);

    bool hasPicture() const { return !_image.isNull(); }
    bool failed() const { return _failed; }

signals:
    // The fetch ended, with a picture or not.
    void settled();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void take(QImage image);
    const QPixmap& coverPixmap();

    Icon _empty;
    Icon _failedIcon;
    int _radius;
    bool _hasUrl;
    bool _failed = false;
    QImage _image;
    QPixmap _cover;
};

}  // namespace client
