#include "devserver/multipart_form.h"

#include <QRegularExpression>

namespace devserver {

namespace {

std::optional<QByteArray> boundaryOf(const QByteArray& contentType) {
    for (QByteArray param : contentType.split(';')) {
        param = param.trimmed();
        if (!param.toLower().startsWith("boundary=")) continue;
        QByteArray value = param.mid(9);
        if (value.size() >= 2 && value.startsWith('"') && value.endsWith('"')) {
            value = value.mid(1, value.size() - 2);
        }
        if (!value.isEmpty()) return value;
    }
    return std::nullopt;
}

// The value of `key` in a Content-Disposition header: a quoted text with \" and \\ escapes.
std::optional<QString> dispositionValue(const QByteArray& header, const char* key) {
    const QRegularExpression re(
        QStringLiteral(R"re((?:^|;)\s*%1="((?:[^"\\]|\\.)*)")re").arg(QLatin1String(key)));
    const QRegularExpressionMatch m = re.match(QString::fromUtf8(header));
    if (!m.hasMatch()) return std::nullopt;
    QString value = m.captured(1);
    value.replace(QStringLiteral("\\\""), QStringLiteral("\""));
    value.replace(QStringLiteral("\\\\"), QStringLiteral("\\"));
    return value;
}

std::optional<FormPart> parsePart(const QByteArray& chunk) {
    const qsizetype headerEnd = chunk.indexOf("\r\n\r\n");
    if (headerEnd < 0) return std::nullopt;
    FormPart part;
    part.body = chunk.mid(headerEnd + 4);
    for (const QByteArray& line : chunk.left(headerEnd).split('\n')) {
        const qsizetype colon = line.indexOf(':');
        if (colon < 0) continue;
        const QByteArray name = line.left(colon).trimmed().toLower();
        const QByteArray value = line.mid(colon + 1).trimmed();
        if (name == "content-disposition") {
            part.name = dispositionValue(value, "name").value_or(QString());
            part.fileName = dispositionValue(value, "filename");
        } else if (name == "content-type") {
            part.contentType = value;
        }
    }
    return part;
}

}  // namespace

std::optional<QList<FormPart>> parseMultipartForm(const QByteArray& contentType,
                                                  const QByteArray& body) {
    const std::optional<QByteArray> boundary = boundaryOf(contentType);
    if (!boundary) return std::nullopt;
    const QByteArray delimiter = "--" + *boundary;
    qsizetype pos = body.indexOf(delimiter);
    if (pos < 0) return std::nullopt;
    QList<FormPart> parts;
    while (true) {
        pos += delimiter.size();
        if (body.mid(pos, 2) == "--") return parts;  // closing delimiter
        if (body.mid(pos, 2) != "\r\n") return std::nullopt;
        pos += 2;
        const qsizetype next = body.indexOf("\r\n" + delimiter, pos);
        if (next < 0) return std::nullopt;
        const std::optional<FormPart> part = parsePart(body.mid(pos, next - pos));
        if (!part) return std::nullopt;
        parts.append(*part);
        pos = next + 2;
    }
}

}  // namespace devserver
