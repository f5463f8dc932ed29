#pragma once

#include <QByteArray>
#include <QColor>
#include <QFont>
#include <QImage>
#include <QList>
#include <QPageLayout>
#include <QRectF>
#include <QString>
#include <optional>

#include "models/nodes/category_item_data.h"
#include "widgets/visual/barcode_vector.h"

class QPagedPaintDevice;
class QPainter;

namespace widgets {

// What the printed drawing report holds.
struct HtpPrintContent {
    qint64 reportId = -1;
    qint64 createTime = -1;
    std::optional<QString> reportText;
    QList<models::CategoryItemData> entries;
    // The entry keyed "htpUserNumber" (the last of several); none: no barcode.
    std::optional<models::CategoryItemData> numberEntry;
    // Null: no drawing section.
    QImage picture;
    // The feedback survey's address; empty: no QR code.
    QString surveyUrl;
};

// The drawing report laid out for one page format, in points: the first page's title and
// barcode, the number and time row, the entries, the final report flowing over pages, the
// disclaimer with the survey's QR code, optionally the drawing, and on every page the rules and
// "n / N", on the last the signature row. Laid out once at construction (the first pass counts
// the pages); paint() draws the laid-out pages onto any paged device, so a PDF writer and a
// printer get the same document. Text is set in "Droid Sans Fallback". UI thread or a worker.
class HtpPrintDocument {
public:
    HtpPrintDocument(HtpPrintContent content, QPageLayout layout);

    static QPageLayout a4Layout();
    static QPageLayout letterLayout();

    int pageCount() const { return int(_pages.size()); }
    const QPageLayout& pageLayout() const { return _layout; }

    // Draws every page; the device takes this document's page layout.
    void paint(QPagedPaintDevice& device) const;
    // The document as PDF bytes.
    QByteArray pdf() const;

private:
    struct Item {
        enum class Kind { text, rule, barcode, picture } kind = Kind::text;
        QRectF rect;
        QString text;
        QFont font;
        QColor color;
        int flags = 0;
        std::optional<BarcodeVector> barcode;
    };
    using Page = QList<Item>;

    void layOut();
    void paintPage(QPainter& painter, int index) const;
    double headerHeight(int page) const;
    double footerHeight() const;

    HtpPrintContent _content;
    QPageLayout _layout;
    QSizeF _area;
    std::optional<BarcodeVector> _numberCode;
    std::optional<BarcodeVector> _surveyCode;
    QList<Page> _pages;
};

}  // namespace widgets
