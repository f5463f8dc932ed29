#include "velmora/widgets/output/output_block_widgets.h"

#include <QClipboard>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QTableWidget>
#include <QVBoxLayout>

#include "framework/platform/flow_layout.h"
#include "framework/platform/kit_icon.h"
#include "framework/theme/app_theme.h"
#include "velmora/widgets/citation/citation_aware_markdown.h"
#include "velmora/widgets/common/chat_item_view_state.h"
#include "velmora/widgets/common/chat_widget_kit.h"
#include "velmora/widgets/output/output_block_texts.h"

namespace velmora {

namespace {

const QColor unknownOrange{0xF5, 0x7C, 0x00};
const QColor citationBorder{0x19, 0x76, 0xD2};
constexpr int rowHeight = 40;

}  // namespace

OutputBlockCopyButton::OutputBlockCopyButton(QString text, QWidget* parent)
    : QToolButton(parent), _text(std::move(text)) {
    setObjectName(QStringLiteral("outputBlockCopy"));
    setIcon(framework::kitIcon(QStringLiteral("content_copy"), chatScheme().onSurfaceVariant, 16));
    setToolTip(QStringLiteral("Copy"));
    setAutoRaise(true);
    setCursor(Qt::PointingHandCursor);
    connect(this, &QToolButton::clicked, this,
            [this] { QGuiApplication::clipboard()->setText(_text); });
}

OutputBlockCard::OutputBlockCard(const OutputBlock& block, QWidget* parent)
    : QFrame(parent), _block(block) {
    setObjectName(QStringLiteral("outputBlockCard"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 10, 12, 10);
    layout->setSpacing(8);
    setFrame(Frame::Plain);
}

void OutputBlockCard::setFrame(Frame frame) {
    const QString ground = cssColor(chatScheme().surfaceContainerLow);
    switch (frame) {
        case Frame::Plain:
            setStyleSheet(QStringLiteral("#outputBlockCard { background: %1; border: 1px solid "
                                         "%2; border-radius: 12px; }")
                              .arg(ground, cssColor(chatScheme().outlineVariant)));
            break;
        case Frame::Citation:
            setStyleSheet(
                QStringLiteral("#outputBlockCard { background: %1; border: 1px solid "
                               "%2; border-left: 4px solid %3; border-radius: 12px; }")
                    .arg(ground, cssColor(chatScheme().outlineVariant), cssColor(citationBorder)));
            break;
        case Frame::Unknown:
            setStyleSheet(QStringLiteral("#outputBlockCard { background: %1; border: 1px solid "
                                         "%2; border-radius: 12px; }")
                              .arg(ground, cssColor(unknownOrange)));
            break;
    }
}

void OutputBlockCard::setHeader(const QString& icon, const QColor& iconColor, const QString& title,
                                const QString& copyText) {
    auto* row = new QHBoxLayout;
    row->setSpacing(8);
    auto* glyph = new QLabel(this);
    glyph->setPixmap(framework::kitIconPixmap(icon, iconColor, 18, devicePixelRatioF()));
    row->addWidget(glyph);
    _title = plainTextLabel(title, this, false);
    _title->setObjectName(QStringLiteral("outputBlockTitle"));
    _title->setWordWrap(false);
    QFont f = _title->font();
    f.setWeight(QFont::DemiBold);
    _title->setFont(f);
    row->addWidget(_title, 1);
    _copy = new OutputBlockCopyButton(copyText, this);
    row->addWidget(_copy);
    static_cast<QVBoxLayout*>(layout())->addLayout(row);
}

void OutputBlockCard::setBody(QWidget* body) { layout()->addWidget(body); }

MarkdownOutputBlockWidget::MarkdownOutputBlockWidget(const OutputBlock& block, QWidget* parent)
    : OutputBlockCard(block, parent), _markdown(new CitationAwareMarkdown(this)) {
    _markdown->setMarkdown(block.content.value_or(QString()));
    setBody(_markdown);
}

TextOutputBlockWidget::TextOutputBlockWidget(const OutputBlock& block, QWidget* parent)
    : OutputBlockCard(block, parent) {
    const QString content = block.content.value_or(QString());
    setHeader(QStringLiteral("description"), chatScheme().primary, QStringLiteral("文本内容"),
              content);
    setBody(plainTextLabel(content, this));
}

TagOutputBlockWidget::TagOutputBlockWidget(const OutputBlock& block, QWidget* parent)
    : OutputBlockCard(block, parent) {
    setHeader(QStringLiteral("label"), chatScheme().primary, outputTagTitle(block),
              QStringList(block.items).join(QStringLiteral(", ")));
    auto* chips = new QWidget(this);
    chips->setObjectName(QStringLiteral("outputTagChips"));
    auto* flow = new framework::FlowLayout(6, 6, chips);
    flow->setContentsMargins(0, 0, 0, 0);
    for (const QString& item : block.items) {
        QLabel* chip = plainTextLabel(item, chips, false);
        chip->setObjectName(QStringLiteral("outputTagChip"));
        chip->setWordWrap(false);
        chip->setStyleSheet(QStringLiteral("background: %1; color: %2; border-radius: 10px; "
                                           "padding: 3px 10px;")
                                .arg(cssColor(chatScheme().primaryContainer),
                                     cssColor(chatScheme().onPrimaryContainer)));
        flow->addWidget(chip);
    }
    setBody(chips);
}

QList<QLabel*> TagOutputBlockWidget::chips() const {
    return findChildren<QLabel*>(QStringLiteral("outputTagChip"));
}

TableOutputBlockWidget::TableOutputBlockWidget(const OutputBlock& block,
                                               const OutputBuildContext& context, QWidget* parent)
    : OutputBlockCard(block, parent) {
    setHeader(QStringLiteral("table_chart"), chatScheme().primary, QStringLiteral("数据表格"),
              outputTableCopyText(block));
    if (block.columns.isEmpty()) {
        setBody(new QWidget(this));
        return;
    }
    _table = new QTableWidget(int(block.rows.size()), int(block.columns.size()), this);
    _table->setHorizontalHeaderLabels(block.columns);
    _table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    _table->verticalHeader()->hide();
    _table->verticalHeader()->setDefaultSectionSize(rowHeight);
    _table->horizontalHeader()->setStretchLastSection(true);
    _table->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    _table->horizontalHeader()->setStyleSheet(
        QStringLiteral("QHeaderView::section { background: #F5F5F5; font-weight: 600; "
                       "padding: 4px 8px; border: none; }"));
    _table->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    _table->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    _table->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    _table->setFrameShape(QFrame::NoFrame);
    for (int r = 0; r < block.rows.size(); ++r)
        for (int c = 0; c < block.columns.size(); ++c)
            _table->setItem(r, c, new QTableWidgetItem(outputCellText(block, block.columns[c], r)));
    _table->setFixedHeight(_table->horizontalHeader()->sizeHint().height() +
                           rowHeight * int(block.rows.size()) +
                           _table->horizontalScrollBar()->sizeHint().height() + 2);
    if (ChatItemViewState* state = context.state) {
        const int index = context.blockIndex;
        _table->horizontalScrollBar()->setValue(state->tableOffsets.value(index));
        connect(_table->horizontalScrollBar(), &QScrollBar::valueChanged, this,
                [state, index](int value) { state->tableOffsets[index] = value; });
        connect(_table->horizontalScrollBar(), &QScrollBar::rangeChanged, this,
                [this, state, index] {
                    _table->horizontalScrollBar()->setValue(state->tableOffsets.value(index));
                });
    }
    setBody(_table);
}

MermaidOutputBlockWidget::MermaidOutputBlockWidget(const OutputBlock& block, QWidget* parent)
    : OutputBlockCard(block, parent) {
    const QString content = block.content.value_or(QString());
    setHeader(QStringLiteral("account_tree"), chatScheme().primary, QStringLiteral("Mermaid 图表"),
              content);
    setBody(monospaceLabel(content, this));
}

FieldOutputBlockWidget::FieldOutputBlockWidget(const OutputBlock& block,
                                               const OutputBuildContext& context, QWidget* parent)
    : OutputBlockCard(block, parent), _field(new QLineEdit(this)) {
    const QString value = outputFieldValueText(block);
    setHeader(block.editable ? QStringLiteral("edit") : QStringLiteral("lock"),
              chatScheme().primary, outputFieldTitle(block), value);
    _field->setFrame(false);
    _field->setReadOnly(!block.editable);
    ChatItemViewState* state = context.state;
    const int index = context.blockIndex;
    _field->setText(block.editable && state && state->fieldTexts.contains(index)
                        ? state->fieldTexts.value(index)
                        : value);
    if (block.editable && state) {
        connect(_field, &QLineEdit::textEdited, this,
                [state, index](const QString& text) { state->fieldTexts[index] = text; });
    }
    setBody(_field);
}

CitationOutputBlockWidget::CitationOutputBlockWidget(const OutputBlock& block, QWidget* parent)
    : OutputBlockCard(block, parent) {
    setFrame(Frame::Citation);
    setHeader(QStringLiteral("format_quote"), citationBorder, QStringLiteral("证据来源"),
              outputCitationCopyText(block));
    auto* body = new QWidget(this);
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    auto* markdown = new CitationAwareMarkdown(body);
    markdown->setMarkdown(block.content.value_or(QString()));
    column->addWidget(markdown);
    for (const QString& ref : block.sourceRefs) {
        QLabel* line = monospaceLabel(ref, body);
        line->setObjectName(QStringLiteral("outputSourceRef"));
        line->setStyleSheet(QStringLiteral("color: #757575;"));
        column->addWidget(line);
    }
    setBody(body);
}

UnknownOutputBlockWidget::UnknownOutputBlockWidget(const OutputBlock& block, QWidget* parent)
    : OutputBlockCard(block, parent) {
    setFrame(Frame::Unknown);
    const QString json = outputUnknownJsonText(block);
    setHeader(QStringLiteral("help_outline"), unknownOrange,
              QStringLiteral("未识别: ") + outputBlockTypeNameOf(block), json);
    QLabel* body = monospaceLabel(json, this);
    body->setObjectName(QStringLiteral("outputUnknownJson"));
    setBody(body);
}

}  // namespace velmora
