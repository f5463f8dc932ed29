#pragma once

#include <QString>
#include <QWidget>

class QBoxLayout;
class QLabel;
class QPlainTextEdit;
class QScrollArea;

namespace widgets {
class DriskMarkdown;
}

namespace quintarel {

// What a rendered note shows of its markdown text: the text without its HTML comments (the
// placeholder markers of a new Murn's files among them), which a markdown page never shows.
// The stored text keeps them. Pure.
QString renderedNoteText(const QString& text);

// The editor of the memory and user panels: a borderless multi-line text field beside its live
// markdown preview when wider than 600 px (two equal halves, a 1 px divider), above it
// otherwise (heights 3 : 2). The preview shows a muted "预览" while the text is blank. UI thread.
class MarkdownSplitEditor : public QWidget {
    Q_OBJECT
public:
    static constexpr int kSideBySideWidth = 600;

    explicit MarkdownSplitEditor(const QString& hint, QWidget* parent = nullptr);

    QPlainTextEdit* editor() const { return _editor; }
    widgets::DriskMarkdown* preview() const { return _preview; }
    QLabel* previewHint() const { return _previewHint; }
    bool isSideBySide() const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void refreshPreview();
    void arrange();

    QBoxLayout* _layout;
    QPlainTextEdit* _editor;
    QWidget* _divider;
    QScrollArea* _previewScroll;
    widgets::DriskMarkdown* _preview;
    QLabel* _previewHint;
};

}  // namespace quintarel
