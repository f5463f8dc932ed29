#pragma once

#include <QImage>
#include <QString>
#include <QWidget>
#include <memory>
#include <optional>

class QSvgRenderer;

namespace framework {

// How a picture fills its box.
enum class BoxFit { fill, contain, cover, fitWidth, fitHeight, none };

// Where an image is placed in a box of `box` size for a fit.
QRectF fittedRect(const QSizeF& image, const QRectF& box, BoxFit fit);

// A picture from a network address, a local file or an asset, bitmap or SVG. An SVG address wins
// over a file and a file over a bitmap address; a network bitmap that fails shows the fallback
// asset. Network addresses are fetched only over http(s), within a size cap. A size left out is
// the picture's own.
class CommonImageView : public QWidget {
    Q_OBJECT
public:
    enum class Source { networkSvg, file, network, empty, asset, assetSvg };
    static inline const QString fallbackAsset = QStringLiteral("assets/images/image_not_found.png");

    CommonImageView(std::optional<QString> imageUrl, std::optional<QString> assetPath,
                    std::optional<QString> file, std::optional<double> height,
                    std::optional<double> width, double radius, BoxFit fit,
                    QWidget* parent = nullptr);
    ~CommonImageView() override;

    Source source() const { return _source; }
    // The address after retired image hosts were replaced.
    QString imageUrl() const { return _imageUrl; }
    bool isLoading() const { return _loading; }
    bool showsFallback() const { return _fallback; }
    // A network SVG with rounded corners lies on a framed grey background.
    bool hasFrame() const { return _frame; }
    bool hasPicture() const { return !_image.isNull() || _svg != nullptr; }

    QSize sizeHint() const override;
    // Where the picture is drawn in the widget; empty before it is there.
    QRectF pictureRect() const;

signals:
    // A network picture arrived or failed.
    void loaded();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void startFetch();
    void takeFetched(const std::optional<QByteArray>& bytes);
    bool loadSvg(const QByteArray& bytes);
    QSizeF naturalSize() const;

    Source _source = Source::empty;
    QString _imageUrl;
    std::optional<double> _height;
    std::optional<double> _width;
    double _radius;
    BoxFit _fit;
    bool _clip = false;
    bool _frame = false;
    bool _loading = false;
    bool _fallback = false;
    QImage _image;
    std::unique_ptr<QSvgRenderer> _svg;
};

}  // namespace framework
