#pragma once

#include <QList>
#include <QString>
#include <optional>

namespace velmora {

// A question the model puts to the user, with an optional default and predefined options.
struct QuestionRequest {
    QString question;
    std::optional<QString> defaultValue;
    std::optional<QList<QString>> options;
    bool allowMultiple = false;

    // The question, then "Options:" with "  (1) …" lines ("[1]" when several may be chosen) and
    // "Default: …", or without options "Default: … (press Enter)"; trimmed.
    QString toString() const;

    bool operator==(const QuestionRequest&) const = default;
};

}  // namespace velmora
