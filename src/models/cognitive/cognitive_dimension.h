#pragma once

#include <QColor>
#include <QList>
#include <QString>

namespace models {

// The six cognitive abilities the cognitive tests are grouped by, in index order 0 to 5.
enum class CognitiveDimension {
    executive,
    memory,
    attention,
    visualPerception,
    abstraction,
    calculation,
};

// Every value in index order.
QList<CognitiveDimension> cognitiveDimensions();
QString description(CognitiveDimension dimension);
QColor color(CognitiveDimension dimension);
// "CognitiveDimension." and the value's name.
QString toString(CognitiveDimension dimension);

}  // namespace models
