#include "chat/widgets/card/matrix/matrix_input_widget.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QToolButton>

#include "chat/widgets/card/card_side_effects.h"
#include "chat/widgets/card/matrix/matrix_question_frame.h"
#include "framework/constants/app_colors.h"

namespace chat {

namespace {

QString recordText(const models::CategoryItemData& record) {
    if (record.value.is_null()) return {};
    if (record.value.is_string()) return record.value.get<QString>();
    return framework::json::dump(record.value);
}

}  // namespace

MatrixInputWidget::MatrixInputWidget(const QString& title, models::InputNodeData node,
                                     models::CategoryItemData* record, QWidget* parent)
    : QWidget(parent), _node(std::move(node)), _record(record) {
    _maxLines = int(_node.maxLines.value_or(0));
    _minLines = _node.maxLines ? int(std::min<qint64>(2, *_node.maxLines)) : 2;
    auto* body = new QWidget;
    auto* row = new QHBoxLayout(body);
    row->setContentsMargins(0, 0, 0, 0);
    const QString style = QStringLiteral(
                              "background: white; border: 1px solid %1; "
                              "border-radius: 5px;")
                              .arg(framework::AppColors::mainColor().name());
    const QString hint = _node.placeholder.value_or(QString());
    // Every kind shows its text, a visible password (7) too.
    if (_maxLines == 1) {
        _line = new QLineEdit;
        _line->setPlaceholderText(hint);
        _line->setStyleSheet(style);
        if (_node.max) _line->setMaxLength(int(*_node.max));
        _minLines = 1;
        const qint64 type = _node.inputType.value_or(0);
        if (type == 2) _line->setInputMethodHints(Qt::ImhDigitsOnly);
        if (type == 5) _line->setInputMethodHints(Qt::ImhEmailCharactersOnly);
        if (type == 6) _line->setInputMethodHints(Qt::ImhDialableCharactersOnly);
        connect(_line, &QLineEdit::textChanged, this, &MatrixInputWidget::writeThrough);
        row->addWidget(_line, 1);
    } else {
        _lines = new QPlainTextEdit;
        _lines->setPlaceholderText(hint);
        _lines->setStyleSheet(style);
        const int lineHeight = _lines->fontMetrics().lineSpacing();
        _lines->setMinimumHeight(_minLines * lineHeight + 12);
        if (_maxLines > 0) _lines->setMaximumHeight(_maxLines * lineHeight + 12);
        connect(_lines, &QPlainTextEdit::textChanged, this, [this] {
            QString text = _lines->toPlainText();
            if (_node.max && text.size() > *_node.max) {
                text.truncate(int(*_node.max));
                _lines->setPlainText(text);
                _lines->moveCursor(QTextCursor::End);
                return;
            }
            writeThrough(text);
        });
        row->addWidget(_lines, 1);
    }
    if (_node.scannerAble) {
        auto* scan = new QToolButton;
        scan->setObjectName(QStringLiteral("scanner"));
        scan->setText(QStringLiteral("⌗"));
        scan->setFixedSize(40, 40);
        connect(scan, &QToolButton::clicked, this,
                [] { CardSideEffects::toast(QStringLiteral("当前设备不支持扫描")); });
        row->addWidget(scan);
    }
    layOutMatrixQuestion(this, title, body, 30);
    if (_record && !_record->value.is_null()) setText(recordText(*_record));
}

void MatrixInputWidget::rebuild(models::CategoryItemData* record) {
    _record = record;
    if (!_record) return;
    const QString value = recordText(*_record);
    if (value != text()) setText(value);
}

QString MatrixInputWidget::text() const { return _line ? _line->text() : _lines->toPlainText(); }

void MatrixInputWidget::setText(const QString& text) {
    if (_line) {
        _line->setText(text);
    } else {
        _lines->setPlainText(text);
    }
}

QWidget* MatrixInputWidget::field() const {
    if (_line) return _line;
    return _lines;
}

void MatrixInputWidget::writeThrough(const QString& text) {
    if (_record && !text.isEmpty()) _record->value = text;
}

}  // namespace chat
