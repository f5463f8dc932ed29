#pragma once

#include <QFrame>
#include <QToolButton>

#include "velmora/core/output/output_envelope.h"

class QLabel;
class QLineEdit;
class QTableWidget;

namespace velmora {

class CitationAwareMarkdown;
struct ChatItemViewState;

// Where a block is shown: the view state of the list item that holds it (may be null: nothing
// survives a rebuild) and the block's index in its envelope, under which that state is kept.
struct OutputBuildContext {
    ChatItemViewState* state = nullptr;
    int blockIndex = 0;
};

// An icon button with a copy icon and the tooltip "Copy": pressing it puts its text on the
// clipboard, nothing else.
class OutputBlockCopyButton : public QToolButton {
    Q_OBJECT
public:
    explicit OutputBlockCopyButton(QString text, QWidget* parent = nullptr);
    const QString& copyText() const { return _text; }

private:
    QString _text;
};

// The full-width card every block is shown in. With a title it has a header row (icon, title,
// a gap, the copy button of `copyText`) above the body. Every text in it is plain text.
class OutputBlockCard : public QFrame {
    Q_OBJECT
public:
    enum class Frame { Plain, Citation, Unknown };

    explicit OutputBlockCard(const OutputBlock& block, QWidget* parent = nullptr);

    const OutputBlock& block() const { return _block; }
    // Null for a card without a header (the markdown block).
    QLabel* titleLabel() const { return _title; }
    OutputBlockCopyButton* copyButton() const { return _copy; }

protected:
    void setHeader(const QString& icon, const QColor& iconColor, const QString& title,
                   const QString& copyText);
    void setBody(QWidget* body);
    void setFrame(Frame frame);

private:
    OutputBlock _block;
    QLabel* _title = nullptr;
    OutputBlockCopyButton* _copy = nullptr;
};

// `content` as citation-aware markdown in a selectable area; no header.
class MarkdownOutputBlockWidget : public OutputBlockCard {
    Q_OBJECT
public:
    explicit MarkdownOutputBlockWidget(const OutputBlock& block, QWidget* parent = nullptr);
    CitationAwareMarkdown* markdown() const { return _markdown; }

private:
    CitationAwareMarkdown* _markdown;
};

// "文本内容": `content` as selectable plain text.
class TextOutputBlockWidget : public OutputBlockCard {
    Q_OBJECT
public:
    explicit TextOutputBlockWidget(const OutputBlock& block, QWidget* parent = nullptr);
};

// The label or "追问方向": each item as a small rounded chip, wrapping with 6 between them.
class TagOutputBlockWidget : public OutputBlockCard {
    Q_OBJECT
public:
    explicit TagOutputBlockWidget(const OutputBlock& block, QWidget* parent = nullptr);
    QList<QLabel*> chips() const;
};

// "数据表格": the columns over the rows' cells, scrolling sideways (the offset is kept in the view
// state); keys of a row that are no column are not shown. Without columns: the header over an
// empty body.
class TableOutputBlockWidget : public OutputBlockCard {
    Q_OBJECT
public:
    TableOutputBlockWidget(const OutputBlock& block, const OutputBuildContext& context,
                           QWidget* parent = nullptr);
    // Null without columns.
    QTableWidget* table() const { return _table; }

private:
    QTableWidget* _table = nullptr;
};

// "Mermaid 图表": the diagram's source as selectable monospace text (not drawn).
class MermaidOutputBlockWidget : public OutputBlockCard {
    Q_OBJECT
public:
    explicit MermaidOutputBlockWidget(const OutputBlock& block, QWidget* parent = nullptr);
};

// The label, key or "字段", a pencil or a padlock: a borderless one-line field with the value
// text, editable only when the block says so. An edit stays in the field (and the view state),
// is never written back, and the copy button keeps the value text.
class FieldOutputBlockWidget : public OutputBlockCard {
    Q_OBJECT
public:
    FieldOutputBlockWidget(const OutputBlock& block, const OutputBuildContext& context,
                           QWidget* parent = nullptr);
    QLineEdit* field() const { return _field; }

private:
    QLineEdit* _field;
};

// "证据来源", with a coloured left border: `content` as citation-aware markdown, then each
// reference on a line of its own in grey monospace.
class CitationOutputBlockWidget : public OutputBlockCard {
    Q_OBJECT
public:
    explicit CitationOutputBlockWidget(const OutputBlock& block, QWidget* parent = nullptr);
};

// A block without a renderer, orange-framed: "未识别: " and its type name over its JSON.
class UnknownOutputBlockWidget : public OutputBlockCard {
    Q_OBJECT
public:
    explicit UnknownOutputBlockWidget(const OutputBlock& block, QWidget* parent = nullptr);
};

}  // namespace velmora
