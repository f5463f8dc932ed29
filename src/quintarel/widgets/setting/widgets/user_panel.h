#pragma once

#include <QWidget>
#include <memory>

#include "framework/platform/unsaved_work.h"

class QLabel;
class QPushButton;
class QStackedLayout;

namespace widgets {
class DriskMarkdown;
}

namespace quintarel {

class MarkdownSplitEditor;
class MurnAssetStore;

// The "用户" tab of the Murn settings: the active Murn's USER.md rendered as markdown, or
// "暂无用户画像" while it counts as empty (blank, or the placeholder marker without a "## "
// section), and the whole file rewritten in a split markdown editor. It follows the store's
// text. A write the store did not make keeps the editor open and shows "保存失败：" with the
// store's reason. An open editor whose text differs from the store's is unsaved work
// ("用户画像"). UI thread.
class UserPanel : public QWidget {
    Q_OBJECT
public:
    static inline const QString kPlaceholderMarker = QStringLiteral("<!-- 等待平台内容填充 -->");

    explicit UserPanel(std::shared_ptr<MurnAssetStore> store, QWidget* parent = nullptr);

    static bool isEmptyProfile(const QString& text);

    bool isEditing() const { return _editing; }
    MarkdownSplitEditor* editor() const { return _editor; }
    widgets::DriskMarkdown* rendered() const { return _rendered; }

    void _startEdit();
    void _cancelEdit();
    void _save();

private:
    QWidget* buildEmptyView();
    QWidget* buildShowView();
    QWidget* buildEditorView();
    void refresh();
    void refreshEditorHeader();

    std::shared_ptr<MurnAssetStore> _assetStore;
    bool _editing = false;
    bool _writing = false;
    QStackedLayout* _views = nullptr;
    widgets::DriskMarkdown* _rendered = nullptr;
    MarkdownSplitEditor* _editor = nullptr;
    QLabel* _counter = nullptr;
    QPushButton* _confirm = nullptr;
    framework::UnsavedWork _unsaved{QStringLiteral("用户画像"), this};
};

}  // namespace quintarel
