#pragma once

#include <QBuffer>
#include <QWidget>
#include <functional>

#include "models/messages/media_messages.h"

class QLabel;
class QPdfDocument;
class QPdfView;

namespace chat {

class CardActionBar;

// A PDF document (type 12) in a viewer (pages, zoom by Ctrl and the wheel) of the card view's
// height less 206, with one footer action per option calling the option callback with (its
// display text, its index, true). The document is fetched under the picture rule of the image
// cache (at most 50 MiB); without an address the card says "暂无PDF内容". A document that fails
// leaves the viewer empty. UI thread only.
class PdfCard : public QWidget {
    Q_OBJECT
public:
    using Pressed = std::function<void(const QString& text, int index, bool flag)>;
    static constexpr qint64 kMaxPdfBytes = 50 * 1024 * 1024;

    PdfCard(models::PdfInfoMessage message, Pressed onPressed, QWidget* parent = nullptr);

    QPdfView* viewer() const { return _viewer; }
    QPdfDocument* document() const { return _document; }
    QLabel* emptyText() const { return _empty; }
    CardActionBar* actionBar() const { return _bar; }

    // The fetch ended (the document loaded or not).
    bool isSettled() const { return _settled; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* _box = nullptr;
    QPdfView* _viewer = nullptr;
    QPdfDocument* _document = nullptr;
    QBuffer _bytes;
    QLabel* _empty = nullptr;
    CardActionBar* _bar = nullptr;
    bool _settled = false;
};

}  // namespace chat
