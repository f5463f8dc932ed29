#include "widgets/input/text_input_bar.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QHBoxLayout>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QTextBlock>
#include <QTextEdit>
#include <QWindow>
#include <algorithm>
#include <cmath>

#include "framework/constants/app_colors.h"
#include "framework/platform/fire_and_forget.h"
#include "framework/platform/text_editing_controller.h"
#include "widgets/input/circle_button.h"

namespace widgets {

namespace {

constexpr int kFieldPaddingV = 10;
constexpr int kFieldFontPx = 13;

// The field reports the input method's pre-edit text, which QTextEdit keeps outside its text.
class TextInputField : public QTextEdit {
public:
    explicit TextInputField(QWidget* parent) : QTextEdit(parent) {
        setViewportMargins(0, kFieldPaddingV, 0, kFieldPaddingV);
    }
    int preeditLength() const { return _preeditLength; }
    std::function<void()> onPreeditChanged;

protected:
    void inputMethodEvent(QInputMethodEvent* event) override {
        QTextEdit::inputMethodEvent(event);
        const int length = int(event->preeditString().size());
        if (length == _preeditLength) return;
        _preeditLength = length;
        if (onPreeditChanged) onPreeditChanged();
    }

private:
    int _preeditLength = 0;
};

// _buildCircleBtn: filled is the brand-coloured send arrow, outlined the grey ring.
CircleButton::Look circleBtnLook(const QString& icon, bool filled) {
    CircleButton::Look look;
    look.diameter = 34;
    look.icon = icon;
    look.iconSize = 18;
    if (filled) {
        look.background = framework::AppColors::mainColor();
        look.iconColor = Qt::white;
    } else {
        look.border = QColor::fromRgba(0xFFDDDDDD);
        look.borderWidth = 1.2;
        look.iconColor = QColor::fromRgba(0xFF555555);
    }
    return look;
}

}  // namespace

TextInputBar::TextInputBar(Options options, QWidget* parent)
    : QWidget(parent), _options(std::move(options)), _controller(_options.controller) {
    setMinimumHeight(_options.minHeight);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(10, 8, 10, 8);
    row->setSpacing(6);
    _buildTextField();
    row->addWidget(_field, 1, Qt::AlignBottom);

    auto* group = new QHBoxLayout;
    group->setSpacing(6);
    if (_options.supportsVoice) {
        _voiceButton = new CircleButton(circleBtnLook(QStringLiteral("voice"), false), this);
        _voiceButton->setAccessibleName(QStringLiteral("语音输入"));
        connect(_voiceButton, &QAbstractButton::clicked, this, [this] {
            if (_options.onSwitchToVoice) _options.onSwitchToVoice();
        });
        group->addWidget(_voiceButton);
    }
    _mainButton = new CircleButton(circleBtnLook(QStringLiteral("add"), false), this);
    connect(_mainButton, &QAbstractButton::clicked, this, [this] {
        if (_controller && !_controller->text().trimmed().isEmpty()) {
            framework::fireAndForget(_handleSend(), QStringLiteral("Sending the typed text"));
        } else if (_options.onAdd) {
            _options.onAdd();
        }
    });
    group->addWidget(_mainButton);
    row->addLayout(group);
    row->setAlignment(group, Qt::AlignBottom);

    if (_controller) {
        connect(_controller, &framework::TextEditingController::valueChanged, this, [this] {
            _pullControllerToField();
            _refreshButtons();
        });
        _pullControllerToField();
    }
    _refreshButtons();
    qApp->installEventFilter(this);
}

TextInputBar::~TextInputBar() { qApp->removeEventFilter(this); }

void TextInputBar::_buildTextField() {
    auto* field = new TextInputField(this);
    _field = field;
    field->setAcceptRichText(false);
    field->setFrameShape(QFrame::NoFrame);
    field->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    field->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    field->setLineWrapMode(QTextEdit::WidgetWidth);
    field->document()->setDocumentMargin(0);
    field->setPlaceholderText(_options.hintText);
    QFont font = field->font();
    font.setPixelSize(kFieldFontPx);
    field->setFont(font);
    field->document()->setDefaultFont(font);
    QPalette palette = field->palette();
    palette.setColor(QPalette::Text, QColor::fromRgba(0xFF222222));
    palette.setColor(QPalette::PlaceholderText, QColor::fromRgba(0xFFBBBBBB));
    palette.setColor(QPalette::Base, Qt::transparent);
    field->setPalette(palette);
    field->setAutoFillBackground(false);
    field->viewport()->setAutoFillBackground(false);
    field->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    field->onPreeditChanged = [this] { _pushFieldToController(); };
    connect(field, &QTextEdit::textChanged, this, [this] {
        _pushFieldToController();
        _updateFieldHeight();
    });
    connect(field, &QTextEdit::cursorPositionChanged, this, [this] { _pushFieldToController(); });
    connect(field->document()->documentLayout(), &QAbstractTextDocumentLayout::documentSizeChanged,
            this, [this] { _updateFieldHeight(); });
    _updateFieldHeight();
}

int TextInputBar::_fieldMaxHeight() const {
    const int screenHeight = window()->height();
    const double height = screenHeight * _options.maxHeightFactor;
    return int(std::clamp(height, double(_options.maxHeightMin), double(_options.maxHeightMax)));
}

void TextInputBar::_updateFieldHeight() {
    const int lineHeight = QFontMetrics(_field->font()).lineSpacing();
    const int minContent = std::max(1, _options.minLines) * lineHeight;
    const int content = std::max(minContent, int(std::ceil(_field->document()->size().height())));
    _field->setFixedHeight(std::min(_fieldMaxHeight(), content + 2 * kFieldPaddingV));
}

void TextInputBar::_pushFieldToController() {
    if (_syncing || !_controller) return;
    const QTextCursor cursor = _field->textCursor();
    const framework::TextRange selection{std::min(cursor.anchor(), cursor.position()),
                                         std::max(cursor.anchor(), cursor.position())};
    const int preedit = static_cast<TextInputField*>(_field)->preeditLength();
    const framework::TextRange composing =
        preedit > 0 ? framework::TextRange{cursor.position(), cursor.position() + preedit}
                    : framework::TextRange{};
    _syncing = true;
    _controller->setValue(_field->toPlainText(), selection, composing);
    _syncing = false;
    _refreshButtons();
}

void TextInputBar::_pullControllerToField() {
    if (_syncing || !_controller) return;
    _syncing = true;
    if (_field->toPlainText() != _controller->text()) _field->setPlainText(_controller->text());
    const framework::TextRange selection = _controller->selection();
    const int length = int(_controller->text().size());
    QTextCursor cursor = _field->textCursor();
    if (selection.isValid()) {
        cursor.setPosition(std::min(selection.start, length));
        cursor.setPosition(std::min(selection.end, length), QTextCursor::KeepAnchor);
    } else {
        cursor.movePosition(QTextCursor::End);
    }
    _field->setTextCursor(cursor);
    _syncing = false;
}

void TextInputBar::_refreshButtons() {
    const bool hasText = _controller && !_controller->text().trimmed().isEmpty();
    _mainButton->setLook(
        circleBtnLook(hasText ? QStringLiteral("arrow_upward") : QStringLiteral("add"), hasText));
    _mainButton->setAccessibleName(hasText ? QStringLiteral("发送") : QStringLiteral("添加"));
}

QCoro::Task<> TextInputBar::_handleSend() {
    if (!_controller) co_return;
    if (_controller->composing().isValid() || _controller->text().trimmed().isEmpty()) co_return;
    _field->clearFocus();
    if (!_options.onSend) co_return;
    const auto onSend = _options.onSend;
    co_await onSend();
}

void TextInputBar::_insertNewline() {
    if (!_controller) return;
    const QString text = _controller->text();
    const int length = int(text.size());
    framework::TextRange selection = _controller->selection();
    if (!selection.isValid()) selection = {length, length};
    const int start = std::clamp(std::min(selection.start, selection.end), 0, length);
    const int end = std::clamp(std::max(selection.start, selection.end), 0, length);
    const QString inserted = text.left(start) + QLatin1Char('\n') + text.mid(end);
    _controller->setValue(inserted, {start + 1, start + 1}, {});
}

bool TextInputBar::eventFilter(QObject* watched, QEvent* event) {
    if (watched == _field && event->type() == QEvent::KeyPress && _options.sendOnEnter) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            if (key->modifiers() & Qt::ShiftModifier) {
                _insertNewline();
            } else if (!key->isAutoRepeat()) {
                // A held Enter sends once: its repeats would send the same text again.
                framework::fireAndForget(_handleSend(), QStringLiteral("Sending the typed text"));
            }
            return true;
        }
    } else if (event->type() == QEvent::MouseButtonPress && watched->isWidgetType()) {
        // A press that no widget takes goes on to the parents as the same event: count it once.
        auto* press = static_cast<QMouseEvent*>(event);
        if (press == _lastPress && press->timestamp() == _lastPressTime) {
            return QWidget::eventFilter(watched, event);
        }
        _lastPress = press;
        _lastPressTime = press->timestamp();
        // A press on a focusable widget takes the focus before the press itself arrives.
        const bool hadFocus = _field->hasFocus() || std::exchange(_focusTakenByPress, false);
        auto* target = static_cast<QWidget*>(watched);
        if (target == _field->viewport()) {
            if (_options.onPointerDown) _options.onPointerDown();
        } else if (target != this && !isAncestorOf(target) && hadFocus && _options.onTapOutside) {
            _options.onTapOutside();
        }
    } else if (watched == _field && event->type() == QEvent::FocusOut) {
        _focusTakenByPress = static_cast<QFocusEvent*>(event)->reason() == Qt::MouseFocusReason;
    } else if (watched == window() && event->type() == QEvent::Resize) {
        _updateFieldHeight();
    }
    return QWidget::eventFilter(watched, event);
}

void TextInputBar::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    _updateFieldHeight();
}

void TextInputBar::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawRoundedRect(QRectF(rect()), 22, 22);
}

}  // namespace widgets
