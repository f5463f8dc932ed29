#pragma once

#include <QList>
#include <QMetaObject>
#include <QString>

#include "quintarel/widgets/workspace/murn_workspace_browser_panel.h"

class QFileSystemModel;
class QTreeView;
class QVBoxLayout;

namespace quintarel {

// The browser while the personal agent pages register none: one read-only tree per root (the
// murn's workspace, the client workspace, each mounted extended folder), each under a plain-text
// heading. Activating an entry hands it to the open-file callback, but only while its path, links
// followed, stays under the root it was listed from. UI thread.
class FallbackWorkspaceBrowserPanel final : public MurnWorkspaceBrowserPanel {
    Q_OBJECT
public:
    struct Root {
        QString title;
        QString path;
        bool operator==(const Root&) const = default;
    };

    FallbackWorkspaceBrowserPanel(MurnWorkspaceBrowserInputs inputs, QWidget* parent);

    void setInputs(MurnWorkspaceBrowserInputs inputs) override;

    const QList<Root>& roots() const { return _roots; }
    // The tree of the root at `index`, in roots() order.
    QTreeView* tree(int index) const;
    // What activating an entry does (also run by the trees).
    void activate(const QString& rootPath, const QString& path);

private:
    QList<Root> rootsOf(const MurnWorkspaceBrowserInputs& inputs) const;
    void rebuildTrees();
    void showSelection();

    MurnWorkspaceBrowserInputs _inputs;
    QList<Root> _roots;
    QVBoxLayout* _column = nullptr;
    QWidget* _trees = nullptr;
    QMetaObject::Connection _mounts;
};

}  // namespace quintarel
