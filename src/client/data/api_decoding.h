#pragma once

#include <QList>
#include <QString>

#include "framework/core/json/json.h"
#include "framework/models/page_result.h"

namespace client {

// The strict readers of a reply's "data" shared by the research clients; each throws
// JsonTypeError naming "data".

// An array whose every element is an object, decoded in reply order.
template <class T>
QList<T> listOfData(const framework::Json& data) {
    return framework::json::toList<T>(data, "data", [](const framework::Json& e) {
        framework::json::expectObject(e, "data");
        return T::fromJson(e);
    });
}

// A page object: "result" elements through T::fromJson, "page" required.
template <class T>
framework::PageResult<T> pageOfData(const framework::Json& data) {
    framework::json::expectObject(data, "data");
    return framework::PageResult<T>::fromJson(data, &T::fromJson);
}

// A JSON integer (1.0 is refused).
qint64 intOfData(const framework::Json& data);

// `base` + "/" + the decimal id.
QString withId(const QString& base, qint64 id);
// `base` + "/" + the percent-encoded text.
QString withText(const QString& base, const QString& segment);

}  // namespace client
