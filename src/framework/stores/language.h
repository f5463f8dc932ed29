#pragma once

#include <QColor>
#include <QString>
#include <optional>

namespace framework {

// One edition as offered to the user.
struct Language {
    QString code;    // upper case
    QString locale;  // "zh" or "en"
    QString name;
    std::optional<QString> icon{};  // a kit icon name
    std::optional<QString> description{};
    std::optional<QColor> color{};  // the app's main colour once the edition is picked

    // Names the edition's namespace of harness resources.
    QString codeLowercase() const { return code.toLower(); }

    bool operator==(const Language&) const = default;
};

}  // namespace framework
