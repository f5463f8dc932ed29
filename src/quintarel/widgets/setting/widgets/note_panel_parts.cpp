#include "quintarel/widgets/setting/widgets/note_panel_parts.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStackedLayout>
#include <QVBoxLayout>

#include "framework/platform/kit_icon.h"
#include "framework/platform/toast_overlay.h"
#include "quintarel/stores/murn_asset_store.h"
#include "quintarel/widgets/setting/widgets/markdown_split_editor.h"
#include "quintarel/widgets/snack_bar/murn_snack_bar.h"

namespace quintarel {

namespace {

const QColor kNoteBlue(0xFF438AFFu);
const QColor kNoteMuted(0xFF9E9E9Eu);

}  // namespace

void addMissingStoreNotice(QStackedLayout* views, QWidget* panel) {
    auto* notice = new QLabel(QStringLiteral("Murn 模块未初始化"), panel);
    notice->setAlignment(Qt::AlignCenter);
    views->addWidget(notice);
}

QHBoxLayout* noteHeading(const QString& icon, const QString& text, QWidget* page) {
    auto* head = new QHBoxLayout;
    auto* iconLabel = new QLabel(page);
    iconLabel->setPixmap(framework::kitIconPixmap(icon, kNoteBlue, 18, page->devicePixelRatioF()));
    head->addWidget(iconLabel);
    head->addWidget(new QLabel(text, page));
    head->addStretch(1);
    return head;
}

void addNoteDivider(QVBoxLayout* column, QWidget* page) {
    auto* line = new QFrame(page);
    line->setFrameShape(QFrame::HLine);
    line->setStyleSheet(QStringLiteral("color: #EEEEEE;"));
    column->addWidget(line);
}

QLabel* addNoteEmptyPrompt(QVBoxLayout* column, const QString& icon, int iconSize,
                           const QString& title, const QString& hint, QWidget* page) {
    auto* iconLabel = new QLabel(page);
    iconLabel->setPixmap(
        framework::kitIconPixmap(icon, kNoteMuted, iconSize, page->devicePixelRatioF()));
    column->addWidget(iconLabel, 0, Qt::AlignCenter);
    auto* titleLabel = new QLabel(title, page);
    column->addWidget(titleLabel, 0, Qt::AlignCenter);
    auto* hintLabel = new QLabel(hint, page);
    hintLabel->setStyleSheet(QStringLiteral("color: #9E9E9E;"));
    column->addWidget(hintLabel, 0, Qt::AlignCenter);
    return titleLabel;
}

NoteEditorView buildNoteEditorView(const QString& hint, QWidget* panel) {
    NoteEditorView view;
    view.page = new QWidget(panel);
    auto* column = new QVBoxLayout(view.page);
    column->setContentsMargins(16, 12, 16, 12);
    auto* head = new QHBoxLayout;
    view.icon = new QLabel(view.page);
    head->addWidget(view.icon);
    view.title = new QLabel(view.page);
    view.title->setStyleSheet(QStringLiteral("font-weight: 600;"));
    head->addWidget(view.title);
    head->addStretch(1);
    view.counter = new QLabel(view.page);
    head->addWidget(view.counter);
    column->addLayout(head);
    view.editor = new MarkdownSplitEditor(hint, view.page);
    column->addWidget(view.editor, 1);
    auto* foot = new QHBoxLayout;
    foot->addStretch(1);
    view.cancel = new QPushButton(QStringLiteral("取消"), view.page);
    view.cancel->setFlat(true);
    foot->addWidget(view.cancel);
    view.confirm = new QPushButton(view.page);
    view.confirm->setStyleSheet(QStringLiteral(
        "QPushButton { background: #438AFF; color: white; border-radius: 6px; padding: 6px 18px; }"
        "QPushButton:disabled { background: #B7CFFA; }"));
    foot->addWidget(view.confirm);
    column->addLayout(foot);
    return view;
}

void showNoteWriteOutcome(QWidget* panel, const MemoryWriteResult& result,
                          const QString& doneText) {
    showMurnSnackBar(panel,
                     result.written
                         ? doneText
                         : QStringLiteral("保存失败：") + result.reason.value_or(QString()),
                     result.written, framework::ToastCard::kAutoCloseMs);
}

}  // namespace quintarel
