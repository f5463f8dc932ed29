#pragma once

#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class QVBoxLayout;

namespace velmora {

class HarnessDetailSettingsPageState;

// The editor pane of the strategy section: "策略编辑器", the unsaved chip, the policyKey field,
// the type editor with one card per draft item, the collapsible "JSON 预览" and the actions
// (new draft, copy, delete, save). The item cards are rebuilt only when the draft's lists change,
// so a field being typed in keeps its focus. UI thread.
class HarnessPolicyEditorPanel : public QWidget {
    Q_OBJECT
public:
    HarnessPolicyEditorPanel(HarnessDetailSettingsPageState* state, QWidget* parent = nullptr);

private:
    void rebuildItems();
    void syncDraft();
    void syncDirty();
    void syncPreview();
    void syncButtons();

    HarnessDetailSettingsPageState* _state;
    QWidget* _dirtyChip;
    QLineEdit* _policyKey;
    QLabel* _editorTitle;
    QLabel* _emptyText;
    QWidget* _items;
    QVBoxLayout* _itemColumn;
    QToolButton* _previewToggle;
    QLabel* _preview;
    QPushButton* _newDraft;
    QPushButton* _copy;
    QPushButton* _delete;
    QPushButton* _save;
};

}  // namespace velmora
