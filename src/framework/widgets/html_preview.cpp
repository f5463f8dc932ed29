#include "framework/widgets/html_preview.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTextDocument>
#include <QUrl>

#include "framework/platform/image_decode.h"

namespace framework {

namespace {

// The bytes of a "data:" URL's payload (base64 or percent-encoded).
QByteArray dataUrlBytes(const QUrl& url) {
    const QString text = url.toString(QUrl::FullyEncoded);
    const qsizetype comma = text.indexOf(u',');
    if (comma < 0) return {};
    const QString header = text.mid(5, comma - 5);
    const QByteArray payload = text.mid(comma + 1).toLatin1();
    if (header.endsWith(QLatin1String(";base64")))
        return QByteArray::fromBase64(QByteArray::fromPercentEncoding(payload));
    return QByteArray::fromPercentEncoding(payload);
}

bool insideFolder(const QString& canonicalFile, const QString& canonicalFolder) {
    if (canonicalFolder.isEmpty() || canonicalFile.isEmpty()) return false;
    const QString prefix =
        canonicalFolder.endsWith(u'/') ? canonicalFolder : canonicalFolder + u'/';
    return canonicalFile.startsWith(prefix);
}

}  // namespace

HtmlPreview::HtmlPreview(QWidget* parent) : QTextBrowser(parent) {
    setOpenLinks(false);
    setOpenExternalLinks(false);
    setReadOnly(true);
}

void HtmlPreview::setHtml(const QString& html, const QString& baseFolder) {
    _baseFolder = baseFolder.isEmpty() ? QString() : QFileInfo(baseFolder).canonicalFilePath();
    reloadWith(html);
}

void HtmlPreview::reloadWith(const QString& html) {
    _html = html;
    document()->clear();
    QTextBrowser::setHtml(html);
}

QVariant HtmlPreview::loadResource(int type, const QUrl& name) {
    if (type != QTextDocument::ImageResource) return {};
    QByteArray bytes;
    if (name.scheme() == QLatin1String("data")) {
        bytes = dataUrlBytes(name);
    } else {
        if (!name.scheme().isEmpty() && !name.isLocalFile()) return {};
        const QString path = name.isLocalFile() ? name.toLocalFile() : name.path();
        if (path.isEmpty() || _baseFolder.isEmpty()) return {};
        const QString absolute =
            QDir::isAbsolutePath(path) ? path : QDir(_baseFolder).filePath(path);
        const QFileInfo info(absolute);
        if (!insideFolder(info.canonicalFilePath(), _baseFolder) || !info.isFile() ||
            info.size() > kMaxImageBytes)
            return {};
        QFile file(info.canonicalFilePath());
        if (!file.open(QIODevice::ReadOnly)) return {};
        bytes = file.read(kMaxImageBytes + 1);
    }
    if (bytes.isEmpty() || bytes.size() > kMaxImageBytes) return {};
    const QImage image = decodeImageNow(bytes);
    if (image.isNull()) return {};
    return image;
}

}  // namespace framework
