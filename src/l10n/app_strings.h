#pragma once

#include <QString>

namespace l10n {

// The row of texts (kAppStringKeyCount of them, in AppStringKey order) of a table: "bn", "de",
// "en", "es", "fr", "hi", "ja", "zh" or a Chinese edition variant "zh_AQL" … "zh_VIS". nullptr
// for any other name. The rows live as long as the process.
const QString* appStringRow(const QString& localeName);

}  // namespace l10n
