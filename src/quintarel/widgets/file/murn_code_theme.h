#pragma once

#include <QString>
#include <optional>

#include "framework/widgets/code_highlighter.h"

namespace quintarel {

// The highlighter language of a code tab's extension: ".m" "matlab", js/jsx "javascript",
// ts/tsx "typescript", py "python", yaml/yml "yaml", json "json", html/htm "xml", css/scss "css";
// every other extension (xml included) none, which stays plain.
std::optional<QString> murnCodeLanguage(const QString& extension);

// The code tabs' colours: comments 0xFF6A9955, keywords, tag names, keys and literals 0xFF569CD6,
// strings and attribute values 0xFFCE9178, numbers 0xFFB5CEA8, function and attribute names
// 0xFFDCDCAA.
framework::CodeEditorTheme murnCodeTheme();

}  // namespace quintarel
