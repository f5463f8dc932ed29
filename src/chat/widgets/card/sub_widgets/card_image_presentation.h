#pragma once

#include <QImage>
#include <QString>
#include <QWidget>

namespace chat {

// A picture in a 16 : 9 frame with corners rounded by 12, fitted inside (contain) and announced
// to accessibility as an image labelled with the alternative text. The address follows the
// picture rule of the image cache; a picture that does not load reads "图片资源不可用".
class CardImagePresentation : public QWidget {
    Q_OBJECT
public:
    CardImagePresentation(const QString& url, const QString& altText, QWidget* parent = nullptr);

    bool isSettled() const { return _settled; }
    bool failed() const { return _settled && _image.isNull(); }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override { return width * 9 / 16; }
    QSize sizeHint() const override { return {320, 180}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage _image;
    bool _settled = false;
};

}  // namespace chat
