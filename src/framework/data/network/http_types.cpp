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
        QUrlQuery query(url);
        for (const auto& [key, value] : queryParameters.queryItems()) {
            query.addQueryItem(key, value);
        }
        url.setQuery(query);
    }
    return url;
}

}  // namespace framework
