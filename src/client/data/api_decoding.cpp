#include "client/data/api_decoding.h"

#include <QUrl>
#include <limits>

namespace client {

qint64 intOfData(const framework::Json& data) {
    if (!data.is_number_integer() ||
        (data.is_number_unsigned() &&
         data.get<quint64>() > quint64(std::numeric_limits<qint64>::max()))) {
        throw framework::JsonTypeError("data",
                                       std::string("expected integer, found ") + data.type_name());
    }
    return data.get<qint64>();
}

QString withId(const QString& base, qint64 id) { return base + u'/' + QString::number(id); }

QString withText(const QString& base, const QString& segment) {
    return base + u'/' + QString::fromLatin1(QUrl::toPercentEncoding(segment));
}

}  // namespace client
