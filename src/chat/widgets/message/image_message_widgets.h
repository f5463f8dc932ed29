#pragma once

#include <QBuffer>
#include <QImage>
#include <QSizeF>
#include <memory>
#include <optional>

#include "chat/widgets/message/message_content.h"

class QMovie;

namespace models {
class GifMessage;
class ImageMessage;
class MessageBody;
}  // namespace models

namespace chat {

// What a picture message shows of itself: the source rule's inputs, its name and byte count, and
// the size it declares (0 where it declares none).
struct PictureMessageFields {
    QString source;  // "uri" of a picture, "url" of an animated one
    std::optional<QString> base64;
    QString name;
    qint64 sizeBytes = 0;
    QSizeF size;

    static PictureMessageFields of(const models::ImageMessage& message);
    static PictureMessageFields of(const models::GifMessage& message);
};

// The picture of a picture message, by the ratio of its size (width ÷ height; 0 while unknown):
// unknown, a placeholder of the known size in the other bubble colour; below 0.1 or above 10, a
// 64 × 64 cropped thumbnail with the name and the formatted byte count; otherwise the picture
// fitted inside a box at least 170 wide and at most `maxBubbleWidth` high. The bytes come from
// an http(s) address under the image cache's rule, else from the Base64 text (the address wins
// when both are given); never from a local path. A declared size is used at once; without one
// the decoded picture's size is. A picture that does not load keeps what it shows. UI thread.
class PictureMessageContent : public MessageContent {
    Q_OBJECT
public:
    static constexpr double kMinRatio = 0.1;
    static constexpr double kMaxRatio = 10;
    static constexpr int kThumbnail = 64;

    const QSizeF& pictureSize() const { return _size; }
    double aspectRatio() const;
    // The frame drawn now (null until it loaded).
    const QImage& frame() const { return _frame; }
    bool isSettled() const { return _settled; }

protected:
    PictureMessageContent(std::shared_ptr<models::MessageBody> message, PictureMessageFields fields,
                          int maxBubbleWidth, ChatContext context, QWidget* parent);

    void build(QVBoxLayout* column) override;
    // Turns the fetched bytes into frames (setFrame); settles with a null frame on failure.
    virtual void takeBytes(QByteArray bytes) = 0;
    void setFrame(QImage frame);
    void settle() { _settled = true; }
    // Fetches the bytes by the source rule and hands them to takeBytes.
    void load();

private:
    std::shared_ptr<models::MessageBody> _message;
    PictureMessageFields _fields;
    int _maxBubbleWidth;
    QSizeF _size;
    QImage _frame;
    QWidget* _view = nullptr;
    bool _settled = false;
};

// A still picture (type 7), decoded on a worker with the pixel cap.
class ImageMessageWidget : public PictureMessageContent {
    Q_OBJECT
public:
    ImageMessageWidget(std::shared_ptr<models::ImageMessage> message, int maxBubbleWidth,
                       ChatContext context, QWidget* parent = nullptr);

protected:
    void takeBytes(QByteArray bytes) override;
};

// An animated picture (type 8), played in a loop from its start.
class GifMessageWidget : public PictureMessageContent {
    Q_OBJECT
public:
    GifMessageWidget(std::shared_ptr<models::GifMessage> message, int maxBubbleWidth,
                     ChatContext context, QWidget* parent = nullptr);
    ~GifMessageWidget() override;

    QMovie* movie() const { return _movie.get(); }

protected:
    void takeBytes(QByteArray bytes) override;

private:
    QBuffer _buffer;
    std::unique_ptr<QMovie> _movie;
};

}  // namespace chat
