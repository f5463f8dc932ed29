#pragma once

#include <QList>
#include <QString>
#include <optional>
#include <string_view>

#include "framework/core/json/json.h"

namespace velmora {

// The YAML front matter of a plug-in's Markdown component files: "---\n" at the very start, up
// to the next "\n---".
class ComponentFrontMatter {
public:
    // The block as a map (typed by yamlToJson); empty without a block or when the YAML's top level
    // is no mapping. Throws framework::FormatError for malformed YAML.
    static framework::Json extract(const QString& text);
    // The text without the first block (delimiters included), trimmed.
    static QString removeFrontMatter(const QString& text);

    // A text value or none (absent or null); throws framework::FormatError naming the key for
    // another type.
    static std::optional<QString> optText(const framework::Json& map, std::string_view key);
    // The text form of a value's items (a list), trimmed, empty ones dropped.
    static QList<QString> trimmedItems(const framework::Json& list);
    // A text split at "," with the pieces trimmed and empty ones dropped.
    static QList<QString> commaList(const QString& text);
};

}  // namespace velmora
