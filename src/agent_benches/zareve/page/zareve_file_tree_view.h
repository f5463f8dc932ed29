#pragma once

#include <QString>
#include <QTreeView>
#include <functional>
#include <optional>

#include "agent_benches/zareve/common/zareve_user_workbench.h"

class QStandardItem;
class QStandardItemModel;

namespace agent_benches {

// A library's file tree: the root as "知识库文件" (expanded), folders as expandable entries with a
// folder icon, files as entries with a file icon, the file whose relative path is the selected
// path marked. Clicking a file, or Enter on it, calls the open callback with its node. UI thread.
class ZareveFileTreeView : public QTreeView {
    Q_OBJECT
public:
    using OpenCallback = std::function<void(const ZareveLibraryFileNode&)>;

    explicit ZareveFileTreeView(OpenCallback onOpen, QWidget* parent = nullptr);

    void setTree(const ZareveLibraryFileNode& root);
    void setSelectedPath(const std::optional<QString>& relativePath);
    QStandardItemModel* treeModel() const { return _model; }
    // The item of the node with that relative path (the root for ""), or null.
    QStandardItem* itemFor(const QString& relativePath) const;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void addChildren(QStandardItem* parent, const ZareveLibraryFileNode& node);
    void openIndex(const QModelIndex& index);

    OpenCallback _onOpen;
    QStandardItemModel* _model = nullptr;
    QList<ZareveLibraryFileNode> _files;  // by the index kept in each file item
    std::optional<QString> _selectedPath;
};

}  // namespace agent_benches
