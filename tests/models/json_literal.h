#pragma once

#include <QStringList>

#include "framework/core/json/json.h"

namespace models_test {

// A JSON value written as text in a test.
inline framework::Json j(const char* text) { return framework::Json::parse(text); }

// The keys of an object in the order they were written.
inline QStringList keysOf(const framework::Json& object) {
    QStringList keys;
    for (const auto& item : object.items()) keys.append(QString::fromStdString(item.key()));
    return keys;
}

}  // namespace models_test
