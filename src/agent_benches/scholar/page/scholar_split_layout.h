#pragma once

#include <QList>
#include <QString>

namespace agent_benches {

// One pane of the research workbench's split view.
struct ScholarPaneArea {
    QString id;  // "scholar-file-tree", "scholar-preview" or "scholar-chat"
    double minimumWidth = 0;
    double initialWidth = 0;

    bool operator==(const ScholarPaneArea&) const = default;
};

// The panes of the workbench for one width: the tree, an optional preview and the chat.
struct ScholarSplitLayout {
    static inline const QString kWithPreview = QStringLiteral("with-preview");
    static inline const QString kChatOnly = QStringLiteral("chat-only");

    QString key;
    QList<ScholarPaneArea> areas;

    // A width that is not finite and above zero gives the key without areas.
    static ScholarSplitLayout compute(bool withPreview, double width);

    bool operator==(const ScholarSplitLayout&) const = default;
};

}  // namespace agent_benches
