#pragma once

#include <QString>
#include <QStringList>
#include <optional>

#include "velmora/core/task/models/workspace_file.h"

namespace velmora {

struct OpenFileTab;

// The tables both file viewers decide a tab's view and decoration with. Pure; any thread.

// The highlighting language of a code editor for an extension: "xml", "dart", "javascript",
// "typescript", "python", "yaml", "json" or "css"; none for plain text.
std::optional<QString> highlightLanguage(const std::optional<QString>& extension);

// The viewers' header key of a file name: the text after its last dot in lower case, the whole
// name in lower case when it holds no dot.
QString headerIconKey(const QString& fileName);

// Where an icon is shown: the header and title know a table icon for "csv", a tab does not.
enum class FileIconPlace { header, tab };

// The kit icon name for an icon key (a header key, or a tab's extension; no key gives the
// generic file icon).
QString fileIconName(const std::optional<QString>& key, FileIconPlace place);

// "数据文件", "代码文件", … by the file's type.
QString fileTypeLabel(WorkspaceFileType type);

// The information line's parts in order: the markdown or HTML view mode ("预览模式"/"编辑模式"),
// the type label, the size when it is known. The viewer joins them.
QStringList fileInfoParts(const OpenFileTab& tab);

}  // namespace velmora
