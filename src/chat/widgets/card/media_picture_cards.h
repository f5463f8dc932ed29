#pragma once

#include <QBuffer>
#include <QCoroTask>
#include <QImage>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

#include "models/messages/media_messages.h"

class QMovie;

namespace chat {

class CardActionBar;

// Where a picture of a card comes from: an address under the conversation's source rule
// (IOConditional), else inline Base64 (at most 10 MiB decoded); never a local path. Answers the
// bytes, or none for a refused address, bad data or a failed fetch.
QCoro::Task<std::optional<QByteArray>> cardPictureBytes(QString address,
                                                        std::optional<QString> base64);

// A picture drawn to fit inside (contain) a box of a fixed aspect ratio, at least 170 wide and
// at most `maxHeight` high; empty until the picture arrives.
class CardPicture : public QWidget {
    Q_OBJECT
public:
    explicit CardPicture(double aspectRatio, QWidget* parent = nullptr);

    void setImage(QImage image);
    const QImage& image() const { return _image; }
    double aspectRatio() const { return _ratio; }
    void setMaxHeight(int height);
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double _ratio;
    int _maxHeight = 640;
    QImage _image;
};

// A still picture (type 7) and "继续", which calls the continue callback with "trigger_next",
// an empty text and an empty value. The picture's ratio is "width" ÷ "height", 1 without them.
class ImageCard : public QWidget {
    Q_OBJECT
public:
    using Continue =
        std::function<void(const QString& type, const QString& text, const QString& value)>;

    ImageCard(models::ImageMessage message, Continue onContinue, QWidget* parent = nullptr);

    CardPicture* picture() const { return _picture; }
    CardActionBar* actionBar() const { return _bar; }
    // The picture arrived or failed (then the picture stays empty).
    bool isSettled() const { return _settled; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    CardPicture* _picture = nullptr;
    CardActionBar* _bar = nullptr;
    bool _settled = false;
};

// An animated picture (type 8) looping at 15 frames a second, and "继续" as on ImageCard.
class GifCard : public QWidget {
    Q_OBJECT
public:
    GifCard(models::GifMessage message, ImageCard::Continue onContinue, QWidget* parent = nullptr);
    ~GifCard() override;

    CardPicture* picture() const { return _picture; }
    CardActionBar* actionBar() const { return _bar; }
    QMovie* movie() const { return _movie.get(); }
    // One tick of the 66 ms frame timer.
    void step();
    bool isSettled() const { return _settled; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void start(QByteArray bytes);

    CardPicture* _picture = nullptr;
    CardActionBar* _bar = nullptr;
    QBuffer _buffer;
    std::unique_ptr<QMovie> _movie;
    QTimer _frames;
    bool _settled = false;
};

}  // namespace chat
