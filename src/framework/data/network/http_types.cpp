#include "framework/data/network/http_types.h"

namespace framework {

void FormData::addText(const QString& name, const QString& value) {
    fields.append(Field{name, value, QString(), QString()});
}

void FormData::addFile(const QString& name, const QString& filePath, const QString& fileName) {
    fields.append(Field{name, QString(), filePath, fileName});
}

std::optional<QByteArray> findHeader(const HeaderList& headers, const QByteArray& name) {
    for (const auto& [key, value] : headers) {
        if (key.compare(name, Qt::CaseInsensitive) == 0) return value;
    }
    return std::nullopt;
}

void setHeader(HeaderList& headers, const QByteArray& name, const QByteArray& value) {
    removeHeader(headers, name);
    headers.append({name, value});
}

void removeHeader(HeaderList& headers, const QByteArray& name) {
    headers.removeIf([&name](const QPair<QByteArray, QByteArray>& header) {
        return header.first.compare(name, Qt::CaseInsensitive) == 0;
    });
}

QUrl RequestOptions::uri() const {
    QUrl url(path);
    if (url.isRelative() && !baseUrl.isEmpty()) {
        QString base = baseUrl;
        if (!base.endsWith(QLatin1Char('/')) && !path.startsWith(QLatin1Char('/'))) {
            base += QLatin1Char('/');
        }
        url = QUrl(base + path);
    }
    if (!queryParameters.isEmpty()) {
        // Every key and value percent-encoded: QUrlQuery leaves "+" as it is, and servers read a
        // bare "+" in a query as a space ("C++" would arrive as "C  ").
        QByteArray query = url.query(QUrl::FullyEncoded).toLatin1();
        for (const auto& [key, value] : queryParameters.queryItems(QUrl::FullyDecoded)) {
            if (!query.isEmpty()) query += '&';
            query += QUrl::toPercentEncoding(key) + '=' + QUrl::toPercentEncoding(value);
        }
        url.setQuery(QString::fromLatin1(query), QUrl::StrictMode);
    }
    return url;
}

}  // namespace framework
