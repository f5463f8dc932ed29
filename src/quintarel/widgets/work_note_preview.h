#pragma once

#include <QList>
#include <QWidget>
#include <functional>
#include <memory>

class QLabel;
class QPushButton;
class QVBoxLayout;

namespace quintarel {

class MurnAssetStore;

// "工作笔记预览" of the dashboard: the first three notes of the active Murn's MEMORY.md, each
// with its section's dot and label, and "还有 N 条笔记未显示" beyond them; "笔记为空" for blank
// notes (also without an asset store). "查看全部" runs `openAll`. Follows the store. UI thread.
class WorkNotePreview : public QWidget {
    Q_OBJECT
public:
    static constexpr int kShownNotes = 3;

    WorkNotePreview(std::shared_ptr<MurnAssetStore> assets, std::function<void()> openAll,
                    QWidget* parent = nullptr);

    QPushButton* openAllButton() const { return _openAll; }
    // The texts of the notes shown, in order.
    QStringList shownTexts() const;
    // Null unless the notes are blank.
    QWidget* emptyView() const { return _emptyView; }
    // Null unless more than three notes exist.
    QLabel* moreLabel() const { return _more; }
    // The connecting lines under the shown notes' dots (none under the last one).
    int railLineCount() const { return _railLines; }

private:
    void refresh();

    std::shared_ptr<MurnAssetStore> _assets;
    QPushButton* _openAll;
    QWidget* _card;
    QVBoxLayout* _content;
    QWidget* _emptyView = nullptr;
    QLabel* _more = nullptr;
    QStringList _shown;
    int _railLines = 0;
};

}  // namespace quintarel
