#pragma once

#include <QDateTime>
#include <QString>
#include <optional>

#include "velmora/core/task/models/workspace_file.h"

namespace velmora {

enum class MdViewMode { edit, preview };
enum class HtmlViewMode { code, preview };

// "MdViewMode.edit", "HtmlViewMode.preview", …
QString mdViewModeText(MdViewMode mode);
QString htmlViewModeText(HtmlViewMode mode);

// The arguments of `OpenFileTab::copyWith`: a field left empty keeps the tab's value.
struct OpenFileTabChanges {
    std::optional<QString> content;
    std::optional<bool> isLoading;
    std::optional<QString> errorMessage;
    std::optional<HtmlViewMode> htmlViewMode;
    std::optional<bool> hasEdited;
    std::optional<MdViewMode> mdViewMode;
    // Make the content or the error absent whatever the fields above say.
    bool clearContent = false;
    bool clearError = false;
};

// One opened workspace file of a file viewer: its loaded text, load state, view modes and
// unsaved-edit flag. A value: every change but `touch` is a copy. The editors of a tab are
// widgets its viewer owns, keyed by the tab's path, so copies never duplicate them.
struct OpenFileTab {
    using Changes = OpenFileTabChanges;

    explicit OpenFileTab(WorkspaceFile file,
                         QDateTime lastAccessedAt = QDateTime::currentDateTime());

    WorkspaceFile file;
    std::optional<QString> content;
    bool isLoading = false;
    std::optional<QString> errorMessage;
    HtmlViewMode htmlViewMode = HtmlViewMode::preview;
    bool hasEdited = false;
    MdViewMode mdViewMode = MdViewMode::preview;
    // Opened, selected or re-activated; a full viewer closes the smallest first.
    QDateTime lastAccessedAt;

    const QString& name() const { return file.name; }
    // The path is the tab's identity.
    const QString& id() const { return file.path; }
    std::optional<QString> extension() const { return file.extension(); }
    bool isHtmlFile() const;

    // Same file and access time; the changes given, the rest as they are.
    OpenFileTab copyWith(const Changes& changes = {}) const;
    // Now becomes the access time, in place.
    void touch() { lastAccessedAt = QDateTime::currentDateTime(); }
};

}  // namespace velmora
