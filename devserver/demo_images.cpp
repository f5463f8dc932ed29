#include "devserver/demo_images.h"

#include <QBuffer>
#include <QImage>
#include <QImageWriter>
#include <QLinearGradient>
#include <QPainter>
#include <QtEndian>
#include <array>

#include "devserver/logging.h"

namespace devserver {

namespace {

QImage drawDemoPicture() {
    QImage image(480, 300, QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, 300);
    sky.setColorAt(0, QColor(0x43, 0x8A, 0xFF));
    sky.setColorAt(1, QColor(0xDC, 0xE9, 0xFF));
    p.fillRect(image.rect(), sky);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xFF, 0xC1, 0x07));
    p.drawEllipse(QPointF(380, 80), 40, 40);
    p.setBrush(QColor(0x00, 0x96, 0x88));
    p.drawPolygon(QPolygonF({{0, 300}, {160, 140}, {300, 300}}));
    p.setBrush(QColor(0x3F, 0x51, 0xB5));
    p.drawPolygon(QPolygonF({{180, 300}, {340, 170}, {480, 300}}));
    return image;
}

QByteArray encoded(const QImage& image, const char* format) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    if (!writer.write(image)) {
        qCWarning(lcDevServer) << "cannot encode the demo picture as" << format << ":"
                               << writer.errorString();
        return {};
    }
    return bytes;
}

quint32 pngCrc(const QByteArray& bytes) {
    static const std::array<quint32, 256> table = [] {
        std::array<quint32, 256> t{};
        for (quint32 n = 0; n < 256; ++n) {
            quint32 c = n;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    quint32 c = 0xFFFFFFFFu;
    for (const char b : bytes) c = table[(c ^ static_cast<quint8>(b)) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

QByteArray bigEndian32(quint32 value) {
    QByteArray out(4, '\0');
    qToBigEndian(value, out.data());
    return out;
}

QByteArray pngChunk(const QByteArray& type, const QByteArray& data) {
    const QByteArray typed = type + data;
    return bigEndian32(static_cast<quint32>(data.size())) + typed + bigEndian32(pngCrc(typed));
}

// A grey-scale PNG whose header declares bombImageSide pixels square; its one data chunk holds
// the first rows only, all zero, so the file stays tiny while a decoder that trusts the header
// allocates 900 megapixels.
QByteArray decompressionBombPng() {
    QByteArray header;
    header += bigEndian32(bombImageSide);
    header += bigEndian32(bombImageSide);
    header += QByteArray("\x08\x00\x00\x00\x00", 5);  // 8 bits, grey, deflate, no filter, no lace
    const QByteArray rows(8 * (bombImageSide + 1), '\0');
    const QByteArray zlib = qCompress(rows, 9).mid(4);  // drop Qt's length prefix
    return QByteArray("\x89PNG\r\n\x1a\n", 8) + pngChunk("IHDR", header) + pngChunk("IDAT", zlib) +
           pngChunk("IEND", {});
}

QByteArray isoBox(const QByteArray& type, const QByteArray& payload) {
    return bigEndian32(static_cast<quint32>(8 + payload.size())) + type + payload;
}

// The file type box of a HEIC picture and an empty meta box: read as HEIC by its signature,
// undecodable by any reader.
QByteArray heicContainer() {
    const QByteArray ftyp = isoBox("ftyp", QByteArray("heic") + bigEndian32(0) + "mif1heic");
    const QByteArray hdlr = isoBox("hdlr", QByteArray(8, '\0') + "pict" + QByteArray(13, '\0'));
    return ftyp + isoBox("meta", bigEndian32(0) + hdlr);
}

WebPage picture(const QByteArray& contentType, QByteArray body) {
    WebPage page;
    page.contentType = contentType;
    page.body = std::move(body);
    return page;
}

QHash<QString, WebPage> drawDemoImagePages() {
    const QImage demo = drawDemoPicture();
    const QByteArray png = encoded(demo, "png");
    QHash<QString, WebPage> pages;
    pages.insert(QStringLiteral("/img/demo.png"), picture("image/png", png));
    pages.insert(QStringLiteral("/img/demo.jpg"), picture("image/jpeg", encoded(demo, "jpeg")));
    pages.insert(QStringLiteral("/img/demo.webp"), picture("image/webp", encoded(demo, "webp")));
    pages.insert(QStringLiteral("/img/demo.heic"), picture("image/heic", heicContainer()));
    WebPage slow = picture("image/png", png);
    slow.bodyDelayMs = slowImageDelayMs;
    pages.insert(QStringLiteral("/img/slow.png"), slow);
    pages.insert(QStringLiteral("/img/html.png"),
                 picture("image/png",
                         "<!DOCTYPE html><html><body><p>Not a picture</p></body>"
                         "</html>"));
    pages.insert(QStringLiteral("/img/bomb.png"), picture("image/png", decompressionBombPng()));
    pages.insert(QStringLiteral("/img/redirect.png"), WebPage::redirect(kOffsiteImageUrl.toUtf8()));
    return pages;
}

}  // namespace

// Drawn and encoded once per process: every stand-in a test starts serves the same bytes.
const QHash<QString, WebPage>& demoImagePages() {
    static const QHash<QString, WebPage> pages = drawDemoImagePages();
    return pages;
}

}  // namespace devserver
