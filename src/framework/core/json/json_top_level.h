#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>
#include <optional>

namespace framework::json {

// The outermost value of a JSON text: what it is, an array's length, an object's distinct keys
// in document order (a repeated key counts once, where it first appears).
struct JsonTopLevel {
    enum class Shape { Scalar, Object, Array };
    Shape shape = Shape::Scalar;
    qsizetype items = 0;
    QStringList keys;
};

// Checks the whole text and reads its top level, building no document and copying nothing but
// the top-level keys, so a large tool output is summarised at memory speed. Accepts exactly what
// the JSON library's strict parser accepts: one value after an optional byte order mark, the
// four JSON white-space characters around it, escapes with paired surrogates, and numbers that fit
// a double. Any other text answers nullopt. Pure; any thread.
std::optional<JsonTopLevel> scanTopLevel(QStringView text);

}  // namespace framework::json
