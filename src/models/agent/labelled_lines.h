#pragma once

#include <QString>
#include <QStringList>
#include <initializer_list>
#include <optional>
#include <utility>

namespace models {

// Appends one line of label and value for each present value (an empty value gives its label
// alone), in order.
inline void appendLabelledLines(
    QStringList& lines,
    std::initializer_list<std::pair<const char*, const std::optional<QString>*>> fields) {
    for (const auto& [label, value] : fields) {
        if (*value) lines.append(QString::fromUtf8(label) + **value);
    }
}

}  // namespace models
