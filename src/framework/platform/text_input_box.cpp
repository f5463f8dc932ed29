#include "framework/platform/text_input_box.h"

#include <QEvent>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextDocumentLayout>
#include <QPlainTextEdit>
#include <QResizeEvent>
#include <QTextBlock>
#include <QTextLayout>
#include <QVBoxLayout>
#include <QtMath>
#include <algorithm>
#include <climits>

#include "framework/platform/text_editing_controller.h"

namespace framework {

namespace {

Qt::InputMethodHints hintsFor(KeyboardType type) {
    switch (type) {
        case KeyboardType::Number:
            return Qt::ImhDigitsOnly;
        case KeyboardType::NumberSigned:
        case KeyboardType::NumberDecimal:
            return Qt::ImhFormattedNumbersOnly;
        case KeyboardType::Phone:
            return Qt::ImhDialableCharactersOnly;
        case KeyboardType::Email:
            return Qt::ImhEmailCharactersOnly;
        case KeyboardType::Text:
        case KeyboardType::Multiline:
            break;
    }
    return Qt::ImhNone;
}

}  // namespace

TextInputBox::TextInputBox(Options options, QWidget* parent)
    : QWidget(parent), _options(std::move(options)), _controller(_options.controller) {
    if (_options.maxLength > 0)
        _options.inputFilters.append(InputFilters::lengthLimit(_options.maxLength));
    _lines = qMax(1, _options.minLines);
    const bool multiline = _lines > 1 || _options.keyboardType == KeyboardType::Multiline;

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    if (multiline) {
        _plain = new QPlainTextEdit(this);
        _plain->setPlaceholderText(_options.hint);
        _plain->setTabChangesFocus(true);
        _plain->setFrameShape(QFrame::NoFrame);
        connect(_plain, &QPlainTextEdit::textChanged, this, [this] {
            takeTyped(_plain->toPlainText());
            fitLines();
        });
    } else {
        _line = new QLineEdit(this);
        _line->setPlaceholderText(_options.hint);
        _line->setFrame(false);
        if (_options.obscureText) _line->setEchoMode(QLineEdit::Password);
        connect(_line, &QLineEdit::textEdited, this, &TextInputBox::takeTyped);
    }
    QWidget* edit = editor();
    edit->setEnabled(_options.enabled);
    edit->setInputMethodHints(hintsFor(_options.keyboardType));
    if (!_options.inputStyle.isEmpty()) edit->setProperty("kitInput", _options.inputStyle);
    if (_plain) {
        // The style's border and padding sit inside the fixed height too: polished first, the
        // frame width holds them. A style sheet or font the owner sets later sizes it again.
        _plain->ensurePolished();
        fitLines();
        _plain->installEventFilter(this);
    }
    layout->addWidget(edit);

    if (_options.maxLength > 0) {
        _counter = new QLabel(this);
        _counter->setAlignment(Qt::AlignRight);
        _counter->setProperty("kitRole", "hint");
        layout->addWidget(_counter);
    }

    _text = _controller ? _controller->text() : _options.initialText;
    showText(_text);
    updateCounter();
    if (_controller) {
        connect(_controller, &TextEditingController::textChanged, this, [this](const QString& t) {
            if (_applying || t == _text) return;
            _text = t;
            showText(t);
            updateCounter();
            Q_EMIT textChanged(_text);
        });
    }
}

void TextInputBox::fitLines() {
    const int least = qMax(1, _options.minLines);
    const int most = _options.maxLines > 0 ? qMax(least, _options.maxLines) : INT_MAX;
    // The editor lays out only the blocks it has painted; the others are laid out to count them.
    auto* layout = qobject_cast<QPlainTextDocumentLayout*>(_plain->document()->documentLayout());
    int wrapped = 0;
    // A laid-out line can be a pixel taller than the font's line spacing.
    qreal lineHeight = QFontMetricsF(_plain->font()).lineSpacing();
    for (QTextBlock block = _plain->document()->begin(); block.isValid() && wrapped < most;
         block = block.next()) {
        if (layout) layout->ensureBlockLayout(block);
        const QTextLayout* lines = block.layout();
        if (wrapped == 0 && lines->lineCount() > 0) lineHeight = lines->lineAt(0).height();
        wrapped += qMax(1, lines->lineCount());
    }
    _lines = std::clamp(wrapped, least, most);
    // The editor counts a line as shown only with a pixel to spare below the bottom margin.
    _plain->setFixedHeight(qCeil(lineHeight * _lines) +
                           2 * int(_plain->document()->documentMargin()) + 1 +
                           std::max(4, 2 * _plain->frameWidth()));
}

bool TextInputBox::eventFilter(QObject* watched, QEvent* event) {
    // After the editor itself took the change: its frame width follows the style only then.
    if (watched == _plain &&
        (event->type() == QEvent::StyleChange || event->type() == QEvent::FontChange))
        QMetaObject::invokeMethod(this, &TextInputBox::fitLines, Qt::QueuedConnection);
    // A new width wraps the text anew.
    if (watched == _plain && event->type() == QEvent::Resize &&
        static_cast<QResizeEvent*>(event)->oldSize().width() != _plain->width())
        fitLines();
    return QWidget::eventFilter(watched, event);
}

QWidget* TextInputBox::editor() const {
    return _plain ? static_cast<QWidget*>(_plain) : static_cast<QWidget*>(_line);
}

QString TextInputBox::text() const { return _text; }

void TextInputBox::setText(const QString& text) {
    takeTyped(text);
    // Text set by code is shown too; typed text is already on screen.
    showText(_text);
}

void TextInputBox::takeTyped(const QString& typed) {
    if (_applying) return;
    QString kept = typed;
    for (const InputFilter& filter : _options.inputFilters) kept = filter(_text, kept);
    const bool changed = kept != _text;
    _text = kept;
    if (kept != typed) showText(kept);
    if (!changed) return;
    _applying = true;
    if (_controller) _controller->setText(_text);
    _applying = false;
    updateCounter();
    Q_EMIT textChanged(_text);
}

void TextInputBox::showText(const QString& text) {
    _applying = true;
    if (_plain) {
        if (_plain->toPlainText() != text) {
            _plain->setPlainText(text);
            _plain->moveCursor(QTextCursor::End);
        }
    } else if (_line->text() != text) {
        _line->setText(text);
    }
    _applying = false;
}

void TextInputBox::updateCounter() {
    if (_counter) {
        _counter->setText(QStringLiteral("%1/%2").arg(_text.size()).arg(_options.maxLength));
    }
}

}  // namespace framework
