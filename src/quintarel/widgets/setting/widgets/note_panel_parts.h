#pragma once

#include <QString>

class QHBoxLayout;
class QLabel;
class QPushButton;
class QStackedLayout;
class QVBoxLayout;
class QWidget;

namespace quintarel {

class MarkdownSplitEditor;
struct MemoryWriteResult;

// The pieces the "笔记" and "用户" panels of the Murn settings both build. UI thread.

// "Murn 模块未初始化", centred, as a page of `views`: what a panel without an asset store shows.
void addMissingStoreNotice(QStackedLayout* views, QWidget* panel);

// A heading row of `page`: the kit icon in blue at 18 px, the text, a stretch.
QHBoxLayout* noteHeading(const QString& icon, const QString& text, QWidget* page);
// A light 1 px rule across `column`.
void addNoteDivider(QVBoxLayout* column, QWidget* page);
// An empty state's muted kit icon over its title and its muted hint, centred in `column`;
// returns the title.
QLabel* addNoteEmptyPrompt(QVBoxLayout* column, const QString& icon, int iconSize,
                           const QString& title, const QString& hint, QWidget* page);

// An editor page of the panel: a heading of an icon, a bold title, a stretch and a counter; the
// split editor with its hint; a foot of a flat "取消" and a blue confirm button, pale while
// disabled. The texts, names and actions are the panel's to set.
struct NoteEditorView {
    QWidget* page = nullptr;
    QLabel* icon = nullptr;
    QLabel* title = nullptr;
    QLabel* counter = nullptr;
    MarkdownSplitEditor* editor = nullptr;
    QPushButton* cancel = nullptr;
    QPushButton* confirm = nullptr;
};
NoteEditorView buildNoteEditorView(const QString& hint, QWidget* panel);

// The snack bar after a write of the panel: `doneText` when the store wrote it, else
// "保存失败：" with the store's reason.
void showNoteWriteOutcome(QWidget* panel, const MemoryWriteResult& result, const QString& doneText);

}  // namespace quintarel
