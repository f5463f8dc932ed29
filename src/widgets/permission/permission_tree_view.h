#pragma once

#include <QTreeView>

namespace widgets {

// A tree view for a PermissionTreeModel: indented rows with connecting guide lines, a click on
// a row toggles its expansion, and the description (when the style shows it) in grey at the
// right end, one line, elided.
class PermissionTreeView : public QTreeView {
public:
    explicit PermissionTreeView(bool showDescriptions, QWidget* parent = nullptr);

protected:
    void drawBranches(QPainter* painter, const QRect& rect,
                      const QModelIndex& index) const override;
};

}  // namespace widgets
