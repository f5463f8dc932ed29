#include "quintarel/widgets/fallback_workspace_browser_panel.h"

#include <QDir>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QLabel>
#include <QTreeView>
#include <QVBoxLayout>

#include "framework/config/application.h"
#include "quintarel/quintarel_logging.h"
#include "quintarel/stores/extended_workspace_store.h"

namespace quintarel {

namespace {

// `path` with links followed lies in `root` (links followed) or is it.
bool staysUnder(const QString& root, const QString& path) {
    const QString base = QFileInfo(root).canonicalFilePath();
    const QString target = QFileInfo(path).canonicalFilePath();
    if (base.isEmpty() || target.isEmpty()) return false;
    return target == base || target.startsWith(base + u'/');
}

}  // namespace

FallbackWorkspaceBrowserPanel::FallbackWorkspaceBrowserPanel(MurnWorkspaceBrowserInputs inputs,
                                                             QWidget* parent)
    : MurnWorkspaceBrowserPanel(parent) {
    setObjectName(QStringLiteral("murnWorkspaceBrowser"));
    _column = new QVBoxLayout(this);
    _column->setContentsMargins(8, 8, 8, 8);
    setInputs(std::move(inputs));
}

QList<FallbackWorkspaceBrowserPanel::Root> FallbackWorkspaceBrowserPanel::rootsOf(
    const MurnWorkspaceBrowserInputs& inputs) const {
    QList<Root> roots;
    if (!inputs.workspaceFolder.isEmpty())
        roots.append({QStringLiteral("工作区"), inputs.workspaceFolder});
    if (inputs.clientWorkspace)
        roots.append({inputs.clientWorkspace->name, inputs.clientWorkspace->localPath});
    if (inputs.extendedWorkspaceStore) {
        for (const ExtendedWorkspace& w : inputs.extendedWorkspaceStore->mountedWorkspaces()) {
            if (inputs.clientWorkspace && w.localPath == inputs.clientWorkspace->localPath)
                continue;
            if (w.exists()) roots.append({w.name, w.localPath});
        }
    }
    return roots;
}

void FallbackWorkspaceBrowserPanel::setInputs(MurnWorkspaceBrowserInputs inputs) {
    const bool otherStore = inputs.extendedWorkspaceStore != _inputs.extendedWorkspaceStore;
    _inputs = std::move(inputs);
    if (otherStore) {
        disconnect(_mounts);
        if (_inputs.extendedWorkspaceStore)
            _mounts = connect(_inputs.extendedWorkspaceStore.get(),
                              &ExtendedWorkspaceStore::mountedIdsChanged, this, [this] {
                                  QList<Root> roots = rootsOf(_inputs);
                                  if (roots == _roots) return;
                                  _roots = std::move(roots);
                                  rebuildTrees();
                              });
    }
    QList<Root> roots = rootsOf(_inputs);
    if (roots != _roots || !_trees) {
        _roots = std::move(roots);
        rebuildTrees();
    } else {
        showSelection();
    }
}

QTreeView* FallbackWorkspaceBrowserPanel::tree(int index) const {
    if (!_trees) return nullptr;
    const QList<QTreeView*> trees =
        _trees->findChildren<QTreeView*>(QString(), Qt::FindDirectChildrenOnly);
    return index >= 0 && index < trees.size() ? trees.at(index) : nullptr;
}

void FallbackWorkspaceBrowserPanel::rebuildTrees() {
    delete _trees;
    _trees = new QWidget(this);
    auto* column = new QVBoxLayout(_trees);
    column->setContentsMargins(0, 0, 0, 0);
    for (const Root& root : _roots) {
        auto* heading = new QLabel(_trees);
        heading->setTextFormat(Qt::PlainText);
        heading->setText(root.title);
        heading->setStyleSheet(QStringLiteral("font-weight: 600;"));
        column->addWidget(heading);
        auto* model = new QFileSystemModel(_trees);
        model->setReadOnly(true);
        model->setFilter(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
        const QModelIndex top = model->setRootPath(root.path);
        auto* view = new QTreeView(_trees);
        view->setModel(model);
        view->setRootIndex(top);
        view->setHeaderHidden(true);
        for (int c = 1; c < model->columnCount(); ++c) view->hideColumn(c);
        view->setEditTriggers(QAbstractItemView::NoEditTriggers);
        view->setDragEnabled(false);
        view->setProperty("rootPath", root.path);
        connect(view, &QTreeView::activated, this,
                [this, model, path = root.path](const QModelIndex& index) {
                    activate(path, model->filePath(index));
                });
        column->addWidget(view, 1);
    }
    if (_roots.isEmpty()) {
        auto* none = new QLabel(QStringLiteral("暂无工作区"), _trees);
        none->setTextFormat(Qt::PlainText);
        none->setAlignment(Qt::AlignCenter);
        column->addWidget(none, 1);
    }
    _column->addWidget(_trees);
    showSelection();
}

void FallbackWorkspaceBrowserPanel::showSelection() {
    for (int i = 0; QTreeView* view = tree(i); ++i) {
        auto* model = static_cast<QFileSystemModel*>(view->model());
        const QString root = view->property("rootPath").toString();
        const std::optional<QString>& selected = _inputs.selectedPath;
        if (selected && (*selected == root || selected->startsWith(root + u'/'))) {
            const QModelIndex index = model->index(*selected);
            view->setCurrentIndex(index);
        } else {
            view->clearSelection();
        }
    }
}

void FallbackWorkspaceBrowserPanel::activate(const QString& rootPath, const QString& path) {
    if (!staysUnder(rootPath, path)) {
        qCWarning(lcQuintarel) << "MurnWorkspaceBrowser: entry outside its root ignored";
        framework::Application::toast(QStringLiteral("文件不在工作区内"));
        return;
    }
    if (_inputs.onOpenFile) _inputs.onOpenFile(MurnFileEntry::fromEntity(path), rootPath);
}

}  // namespace quintarel
