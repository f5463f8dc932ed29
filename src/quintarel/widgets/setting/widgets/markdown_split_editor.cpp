#include "quintarel/widgets/setting/widgets/markdown_split_editor.h"

#include <QBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QResizeEvent>
#include <QScrollArea>

#include "widgets/markdown/drisk_markdown.h"

namespace quintarel {

QString renderedNoteText(const QString& text) {
    static const QRegularExpression comment(QStringLiteral("<!--.*?-->"),
                                            QRegularExpression::DotMatchesEverythingOption);
    return QString(text).remove(comment);
}

MarkdownSplitEditor::MarkdownSplitEditor(const QString& hint, QWidget* parent)
    : QWidget(parent), _layout(new QBoxLayout(QBoxLayout::LeftToRight, this)) {
    _layout->setContentsMargins(0, 0, 0, 0);
    _layout->setSpacing(0);
    _editor = new QPlainTextEdit(this);
    _editor->setObjectName(QStringLiteral("markdownSplitEditorText"));
    _editor->setFrameShape(QFrame::NoFrame);
    _editor->setPlaceholderText(hint);
    // Tab goes on to the editor's buttons instead of typing a tab into the entry.
    _editor->setTabChangesFocus(true);
    _divider = new QWidget(this);
    _divider->setStyleSheet(QStringLiteral("background: #E0E0E0;"));
    _previewScroll = new QScrollArea(this);
    _previewScroll->setFrameShape(QFrame::NoFrame);
    _previewScroll->setWidgetResizable(true);
    auto* previewPage = new QWidget;
    auto* previewColumn = new QVBoxLayout(previewPage);
    previewColumn->setContentsMargins(12, 8, 12, 8);
    _preview = new widgets::DriskMarkdown(previewPage);
    _preview->setObjectName(QStringLiteral("markdownSplitEditorPreview"));
    _previewHint = new QLabel(QStringLiteral("预览"), previewPage);
    _previewHint->setAlignment(Qt::AlignCenter);
    _previewHint->setStyleSheet(QStringLiteral("color: #9E9E9E;"));
    previewColumn->addWidget(_preview);
    previewColumn->addWidget(_previewHint, 1);
    previewColumn->addStretch(0);
    _previewScroll->setWidget(previewPage);
    _layout->addWidget(_editor, 1);
    _layout->addWidget(_divider);
    _layout->addWidget(_previewScroll, 1);
    connect(_editor, &QPlainTextEdit::textChanged, this, &MarkdownSplitEditor::refreshPreview);
    refreshPreview();
    arrange();
}

bool MarkdownSplitEditor::isSideBySide() const {
    return _layout->direction() == QBoxLayout::LeftToRight;
}

void MarkdownSplitEditor::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    arrange();
}

void MarkdownSplitEditor::refreshPreview() {
    const QString text = _editor->toPlainText();
    const bool blank = text.trimmed().isEmpty();
    _preview->setContent(blank ? QString() : renderedNoteText(text));
    _preview->setVisible(!blank);
    _previewHint->setVisible(blank);
}

void MarkdownSplitEditor::arrange() {
    const bool side = width() > kSideBySideWidth;
    _layout->setDirection(side ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
    _layout->setStretch(0, side ? 1 : 3);
    _layout->setStretch(2, side ? 1 : 2);
    if (side) {
        _divider->setMinimumSize(1, 0);
        _divider->setMaximumSize(1, QWIDGETSIZE_MAX);
    } else {
        _divider->setMinimumSize(0, 1);
        _divider->setMaximumSize(QWIDGETSIZE_MAX, 1);
    }
}

}  // namespace quintarel
