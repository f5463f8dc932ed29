#pragma once

#include <QList>
#include <QString>

#include "framework/core/json/json.h"

namespace models::api_paths {

// "<path>/<id>": the endpoints that take an id as their last path segment.
inline QString withId(const QString& path, qint64 id) { return path + u'/' + QString::number(id); }

// The reply's data as a list of records read with T::fromJson.
template <class T>
QList<T> listOf(const framework::Json& data) {
    return framework::json::toList<T>(data, "data", &T::fromJson);
}

}  // namespace models::api_paths
