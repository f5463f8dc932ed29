#pragma once

#include <QList>
#include <QPointer>
#include <functional>
#include <memory>
#include <optional>

#include "solution/admin/norm_detail_panel.h"
#include "solution/admin/norm_editor_panel.h"
#include "solution/ui/solution_palette.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace solution {

class NormAdminTable;
class NormAdminTableModel;
class NormAdminWorkbench;
class StatusPill;
class SolutionAdminRepository;
class SolutionLoadStateView;

// "常模管理": the norms of the account's tenant as a filterable table of 20 a page, the selected
// norm's detail drawer and the draft editor drawer at the right edge, with publish and disable.
// What it shows and allows follows the account's capability for norms, asked for once when the
// screen is first shown. The drawers cover only their strip: the rest of the page stays usable.
// The editor takes the focus when it opens and gives it back when it closes; a closing detail
// drawer that holds the focus gives it to the table.
// Everything happens in place; it navigates nowhere. UI thread.
class SolutionAdminScreen : public SolutionPaletteScope {
    Q_OBJECT
public:
    SolutionAdminScreen(std::shared_ptr<SolutionAdminRepository> repository,
                        std::optional<qint64> projectId, std::optional<qint64> groupId,
                        QWidget* parent = nullptr);

    NormAdminWorkbench* workbench() const { return _workbench; }
    NormAdminTable* table() const { return _table; }
    NormDetailPanel* detailPanel() const { return _detail; }
    NormEditorPanel* editorPanel() const { return _editor; }

    void confirmPublish();
    void confirmDisable();

protected:
    // Esc closes the editor, else the detail drawer, before the window's own Esc goes back.
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QWidget* buildHeader();
    QWidget* buildFilters();
    void redraw();
    void redrawList();
    void redrawDrawers();
    void placeDrawers();
    // The table when it shows, else the page itself.
    void focusPage();
    void applyFilters();
    void resetFilterFields();

    NormAdminWorkbench* _workbench;
    bool _started = false;
    QWidget* _badgeHolder = nullptr;
    StatusPill* _badge = nullptr;
    QLabel* _disabledLine = nullptr;
    QToolButton* _refresh = nullptr;
    QToolButton* _create = nullptr;
    QList<QLineEdit*> _filterFields;
    QComboBox* _lifecycle = nullptr;
    QPushButton* _apply = nullptr;
    QPushButton* _reset = nullptr;
    SolutionLoadStateView* _listArea = nullptr;
    QWidget* _loadingLine = nullptr;
    QLabel* _keptCaption = nullptr;
    QWidget* _tableHolder = nullptr;
    NormAdminTableModel* _model = nullptr;
    NormAdminTable* _table = nullptr;
    QWidget* _pagination = nullptr;
    QPointer<NormDetailPanel> _detail;
    QPointer<NormEditorPanel> _editor;
    // What the drawers were last built from, so a change elsewhere keeps them.
    QString _detailKey;
    bool _editorShown = false;
    // Where the focus was when the editor opened, to go back to when it closes.
    QPointer<QWidget> _focusBeforeEditor;
};

// How the configuration page mounts the screen.
struct SolutionAdminFeature {
    std::function<bool()> isAvailable;
    std::function<QWidget*(QWidget* parent)> builder;

    QWidget* build(QWidget* parent) const;
};

}  // namespace solution
