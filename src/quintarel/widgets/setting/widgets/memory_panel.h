#pragma once

#include <QStringList>
#include <QWidget>
#include <memory>
#include <optional>

#include "framework/platform/unsaved_work.h"

class QLabel;
class QProgressBar;
class QPushButton;
class QStackedLayout;

namespace framework {
class VirtualListView;
}

namespace quintarel {

class MarkdownSplitEditor;
class MemoryEntryRows;
class MurnAssetStore;

// The "笔记" tab of the Murn settings: the active Murn's MEMORY.md as numbered entries (pieces
// after "\n---\n"; a text without a separator is one entry) under a capacity gauge of 2,200
// UTF-16 units, with an add, edit and delete of single entries in a split markdown editor. It
// reads and writes only through the asset store and rebuilds whenever the store's text
// changes. A write the store did not make keeps the editor open and shows "保存失败：" with the
// store's reason. An open editor with a typed entry that differs from the one it started with
// is unsaved work ("笔记"). UI thread.
class MemoryPanel : public QWidget {
    Q_OBJECT
public:
    explicit MemoryPanel(std::shared_ptr<MurnAssetStore> store, QWidget* parent = nullptr);
    ~MemoryPanel() override;

    static QStringList _parseEntries(const QString& text);
    static bool _isMonolithic(const QString& text);
    static double _capacityRatio(qsizetype length);
    // The whole file for `entries` under the preamble of `current`.
    static QString _buildContent(const QString& current, const QStringList& entries);

    // None: the list; "add" or "edit": the editor.
    const std::optional<QString>& editorMode() const { return _editorMode; }
    const std::optional<int>& editingIndex() const { return _editingIndex; }
    QStringList entries() const { return _entries; }
    MarkdownSplitEditor* editor() const { return _editor; }
    framework::VirtualListView* list() const { return _list; }

    void _startAdd();
    void _startEdit(int index, const QString& text);
    void _exitEditor();
    void _saveEntry(const QString& text);
    void _deleteEntry(int index);

private:
    QWidget* buildListView();
    QWidget* buildEditorView();
    void refresh();
    void refreshEditorHeader();

    std::shared_ptr<MurnAssetStore> _assetStore;
    std::optional<QString> _editorMode;
    std::optional<int> _editingIndex;
    QStringList _entries;
    bool _writing = false;
    std::unique_ptr<MemoryEntryRows> _rows;
    QStackedLayout* _views = nullptr;
    QLabel* _gaugeText = nullptr;
    QProgressBar* _gauge = nullptr;
    QStackedLayout* _listOrEmpty = nullptr;
    framework::VirtualListView* _list = nullptr;
    QLabel* _editorIcon = nullptr;
    QLabel* _editorTitle = nullptr;
    QLabel* _editorCounter = nullptr;
    MarkdownSplitEditor* _editor = nullptr;
    QPushButton* _editorConfirm = nullptr;
    QString _editorStart;  // the text the editor opened with
    framework::UnsavedWork _unsaved{QStringLiteral("笔记"), this};
};

}  // namespace quintarel
