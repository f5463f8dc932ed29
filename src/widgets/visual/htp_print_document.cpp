#include "widgets/visual/htp_print_document.h"

#include <QBuffer>
#include <QDebug>
#include <QFontMetricsF>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QTextLayout>
#include <cmath>

#include "framework/utils/date_utils.h"
#include "widgets/visual/htp_entries.h"

namespace widgets {

namespace {

const QString kPrintFamily = QStringLiteral("Droid Sans Fallback");
const QColor kRuleColor(0xCC, 0xCC, 0xCC);
constexpr double kEntryBoxWidth = 595.0 / 3 - 25;  // a third of A4 less 25, on every format
constexpr double kEntryLabelWidth = 48;
constexpr double kEntryGap = 10;
constexpr double kQrSize = 64;
constexpr double kBarcodeWidth = 96;
constexpr double kBarcodeHeight = 32;
const QString kDisclaimer =
    QStringLiteral("投射类提示具有一定的主观性，画面提示仅供院内参考，具体请结合临床。");

QFont printFont(double size, bool bold = false) {
    QFont font(kPrintFamily);
    font.setPixelSize(int(size));
    font.setBold(bold);
    font.setStyleStrategy(QFont::PreferOutline);
    return font;
}

double lineHeight(const QFont& font) { return QFontMetricsF(font).height(); }

// The lines of `text` wrapped to `width`, each with its text and height.
QList<QPair<QString, double>> wrapLines(const QString& text, const QFont& font, double width) {
    QList<QPair<QString, double>> lines;
    for (const QString& paragraph : text.split(u'\n')) {
        if (paragraph.isEmpty()) {
            lines.append({QString(), lineHeight(font)});
            continue;
        }
        QTextLayout layout(paragraph, font);
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(width);
            lines.append({paragraph.mid(line.textStart(), line.textLength()), line.height()});
        }
        layout.endLayout();
    }
    return lines;
}

}  // namespace

QPageLayout HtpPrintDocument::a4Layout() {
    return QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(20, 20, 20, 20),
                       QPageLayout::Millimeter);
}

QPageLayout HtpPrintDocument::letterLayout() {
    return QPageLayout(QPageSize(QPageSize::Letter), QPageLayout::Portrait, QMarginsF(1, 1, 1, 1),
                       QPageLayout::Inch);
}

HtpPrintDocument::HtpPrintDocument(HtpPrintContent content, QPageLayout layout)
    : _content(std::move(content)), _layout(std::move(layout)) {
    const QSizeF page = _layout.pageSize().size(QPageSize::Point);
    qDebug().noquote() << QStringLiteral("a4长宽 %1 %2").arg(page.width()).arg(page.height());
    _area = _layout.paintRect(QPageLayout::Point).size();
    if (_content.numberEntry) {
        const QString number = _content.numberEntry->value.is_null()
                                   ? QStringLiteral("0000000000000000")
                                   : _content.numberEntry->valueText();
        _numberCode = BarcodeVector::encode(BarcodeVector::Kind::code128, number.toUtf8());
    }
    if (!_content.surveyUrl.isEmpty()) {
        _surveyCode =
            BarcodeVector::encode(BarcodeVector::Kind::qrCode, _content.surveyUrl.toUtf8());
    }
    layOut();
}

double HtpPrintDocument::headerHeight(int page) const {
    double h = 5;
    if (page == 0) {
        const double barcode =
            _content.numberEntry ? kBarcodeHeight + 5 + lineHeight(printFont(8)) : 0;
        h += std::max(lineHeight(printFont(16, true)), barcode);
    }
    return h + 1;
}

double HtpPrintDocument::footerHeight() const {
    // The last page's footer is reserved on every page, so the page count is known before
    // the pages are drawn.
    return lineHeight(printFont(14)) + 15 + 1 + lineHeight(printFont(12));
}

void HtpPrintDocument::layOut() {
    const double width = _area.width();
    const double bottom = _area.height() - footerHeight();
    _pages = {Page{}};
    double y = headerHeight(0);
    auto newPage = [&] {
        _pages.append(Page{});
        y = headerHeight(int(_pages.size()) - 1);
    };
    auto space = [&](double h) {
        y += h;
        if (y > bottom) newPage();
    };
    auto ensure = [&](double h) {
        if (y + h > bottom && y > headerHeight(int(_pages.size()) - 1)) newPage();
    };
    auto add = [&](Item item) { _pages.last().append(std::move(item)); };
    auto text = [](QRectF rect, QString t, QFont font, QColor color, int flags) {
        Item item;
        item.rect = rect;
        item.text = std::move(t);
        item.font = std::move(font);
        item.color = color;
        item.flags = flags;
        return item;
    };

    // Number and time.
    space(5);
    const QFont f12 = printFont(12);
    const double h12 = lineHeight(f12);
    ensure(h12);
    add(text({0, y, width / 2, h12},
             QStringLiteral("报告编号：") + QString::number(_content.reportId), f12, Qt::black,
             Qt::AlignLeft | Qt::AlignVCenter));
    add(text({width / 2, y, width / 2, h12},
             QStringLiteral("测评时间：") + framework::formatTime(_content.createTime), f12,
             Qt::black, Qt::AlignRight | Qt::AlignVCenter));
    y += h12;
    space(20);

    // Entries, side by side, wrapping.
    QList<models::CategoryItemData> shown;
    for (const auto& entry : _content.entries) {
        if (isShownHtpEntry(entry)) shown.append(entry);
    }
    const int perRow = std::max(1, int(std::floor(width / kEntryBoxWidth)));
    const QFont labelFont = printFont(13, true);
    const double boxHeight = lineHeight(labelFont) + 3;
    for (int i = 0; i < shown.size(); i += perRow) {
        ensure(boxHeight);
        for (int j = i; j < std::min<int>(int(shown.size()), i + perRow); ++j) {
            const double x = (j - i) * kEntryBoxWidth;
            const double valueX = x + kEntryLabelWidth + kEntryGap;
            const double valueWidth = kEntryBoxWidth - kEntryLabelWidth - kEntryGap - 5;
            add(text({x, y, kEntryLabelWidth, boxHeight - 3},
                     *shown[j].text + QStringLiteral(" : "), labelFont, Qt::black,
                     Qt::AlignLeft | Qt::AlignVCenter));
            // Clipped to its slot when drawn, as the label is.
            add(text({valueX, y, valueWidth, boxHeight - 3}, shown[j].valueText(), f12, Qt::black,
                     Qt::AlignLeft | Qt::AlignVCenter));
            Item rule;
            rule.kind = Item::Kind::rule;
            rule.rect = QRectF(valueX, y + boxHeight - 1, valueWidth, 1);
            rule.color = Qt::gray;
            add(rule);
        }
        y += boxHeight;
    }
    space(30);

    // The final report flows over pages.
    const QFont f13 = printFont(13);
    for (const auto& [line, h] :
         wrapLines(_content.reportText.value_or(QStringLiteral("无报告内容")), f13, width)) {
        ensure(h);
        add(text({0, y, width, h}, line, f13, Qt::black, Qt::AlignLeft | Qt::AlignVCenter));
        y += h;
    }
    space(20);

    // Disclaimer, the vertical words and the survey's QR code.
    const QFont f14 = printFont(14);
    const QFont f7 = printFont(7);
    const double qrX = width - 10 - kQrSize;
    const double wordsX = qrX - 10 - 7;
    const auto disclaimer = wrapLines(kDisclaimer, f14, wordsX - 10);
    double disclaimerHeight = 0;
    for (const auto& line : disclaimer) disclaimerHeight += line.second;
    const QString scan = QStringLiteral("扫码参与反馈");
    const double h7 = lineHeight(f7);
    const double rowHeight = std::max({disclaimerHeight, kQrSize, h7 * scan.size()});
    ensure(rowHeight);
    double lineY = y;
    for (const auto& [line, h] : disclaimer) {
        add(text({0, lineY, wordsX - 10, h}, line, f14, Qt::red, Qt::AlignLeft | Qt::AlignVCenter));
        lineY += h;
    }
    for (int i = 0; i < scan.size(); ++i) {
        add(text({wordsX - 2, y + i * h7, 11, h7}, scan.mid(i, 1), f7, Qt::black, Qt::AlignCenter));
    }
    if (_surveyCode) {
        Item qr;
        qr.kind = Item::Kind::barcode;
        qr.rect = QRectF(qrX, y, kQrSize, kQrSize);
        qr.color = Qt::black;
        qr.barcode = _surveyCode;
        add(qr);
    }
    y += rowHeight;

    // The drawing.
    if (!_content.picture.isNull()) {
        space(15);
        const QString words = QStringLiteral("画图信息");
        const double h14 = lineHeight(f14);
        const double boxWidth = width - 14 - 10 - 10;
        const double maxHeight = (bottom - headerHeight(1)) * 0.6;
        const QSizeF fitted = QSizeF(_content.picture.size())
                                  .scaled(QSizeF(boxWidth, maxHeight), Qt::KeepAspectRatio);
        const double pictureRow = std::max(fitted.height(), h14 * words.size());
        ensure(pictureRow);
        for (int i = 0; i < words.size(); ++i) {
            add(text({0, y + i * h14, 16, h14}, words.mid(i, 1), f14, Qt::black, Qt::AlignCenter));
        }
        Item picture;
        picture.kind = Item::Kind::picture;
        picture.rect =
            QRectF(24 + (boxWidth - fitted.width()) / 2, y, fitted.width(), fitted.height());
        add(picture);
        y += pictureRow;
        space(20);
    }
}

void HtpPrintDocument::paintPage(QPainter& painter, int index) const {
    const double width = _area.width();
    const double height = _area.height();
    const bool first = index == 0;
    const bool last = index == pageCount() - 1;

    // Header.
    double y = 5;
    if (first) {
        const QFont title = printFont(16, true);
        const double band = headerHeight(0) - 6;
        painter.setFont(title);
        painter.setPen(Qt::black);
        painter.drawText(QRectF(0, y, width, lineHeight(title)), Qt::AlignCenter,
                         QStringLiteral("房树人测评报告单"));
        if (_numberCode) {
            const QRectF bars(width - kBarcodeWidth, y, kBarcodeWidth, kBarcodeHeight);
            _numberCode->paint(painter, bars, Qt::black);
            const QFont small = printFont(8);
            painter.setFont(small);
            painter.setPen(Qt::gray);
            const QString number = _content.numberEntry->value.is_null()
                                       ? QStringLiteral("0000000000000000")
                                       : _content.numberEntry->valueText();
            painter.drawText(
                QRectF(bars.left() - 20, bars.bottom() + 5, bars.width() + 20, lineHeight(small)),
                Qt::AlignRight | Qt::AlignTop, number);
        }
        y += band;
    }
    painter.fillRect(QRectF(0, y, width, 1), kRuleColor);

    // Body.
    for (const Item& item : _pages[index]) {
        switch (item.kind) {
            case Item::Kind::text:
                painter.setFont(item.font);
                painter.setPen(item.color);
                painter.drawText(item.rect, item.flags | Qt::TextSingleLine, item.text);
                break;
            case Item::Kind::rule:
                painter.fillRect(item.rect, item.color);
                break;
            case Item::Kind::barcode:
                item.barcode->paint(painter, item.rect, item.color);
                break;
            case Item::Kind::picture:
                painter.drawImage(item.rect, _content.picture);
                break;
        }
    }

    // Footer.
    const QFont f12 = printFont(12);
    const QFont f14 = printFont(14);
    double footer = height - footerHeight();
    if (last) {
        painter.setFont(f14);
        painter.setPen(Qt::black);
        const QRectF row(10, footer, width - 20, lineHeight(f14));
        painter.drawText(QRectF(row.left(), row.top(), row.width() / 2, row.height()),
                         Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("报告人:"));
        painter.drawText(
            QRectF(row.left() + row.width() / 2, row.top(), row.width() / 2, row.height()),
            Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("日期:"));
    }
    footer += lineHeight(f14) + 15;
    painter.fillRect(QRectF(0, footer, width, 1), kRuleColor);
    painter.setFont(f12);
    painter.setPen(Qt::black);
    painter.drawText(QRectF(0, footer + 1, width, lineHeight(f12)),
                     Qt::AlignRight | Qt::AlignVCenter,
                     QStringLiteral("%1 / %2").arg(index + 1).arg(pageCount()));
}

void HtpPrintDocument::paint(QPagedPaintDevice& device) const {
    device.setPageLayout(_layout);
    QPainter painter(&device);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.scale(device.logicalDpiX() / 72.0, device.logicalDpiY() / 72.0);
    for (int i = 0; i < pageCount(); ++i) {
        if (i > 0) device.newPage();
        paintPage(painter, i);
    }
}

QByteArray HtpPrintDocument::pdf() const {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        writer.setResolution(72);
        writer.setCreator(QStringLiteral("workstation"));
        paint(writer);
    }
    return bytes;
}

}  // namespace widgets
