#include "quintarel/widgets/murn_input_box.h"

#include <QAbstractTextDocumentLayout>
#include <QEvent>
#include <QFrame>
#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

#include "framework/constants/app_colors.h"
#include "framework/platform/kit_icon.h"
#include "framework/stores/auth_store.h"
#include "framework/theme/ui_theme.h"

namespace quintarel {

namespace {

constexpr Qt::KeyboardModifiers kSendBlockingModifiers =
    Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier | Qt::MetaModifier;

}  // namespace

MurnInputBox::MurnInputBox(Options options, std::shared_ptr<framework::AuthStore> auth,
                           QWidget* parent)
    : QWidget(parent), _options(std::move(options)), _auth(std::move(auth)) {
    setObjectName(QStringLiteral("murnInputBox"));
    setMaximumWidth(kMaxWidth);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 60, 0, 0);
    auto* card = new QFrame(this);
    card->setObjectName(QStringLiteral("murnInputCard"));
    card->setStyleSheet(QStringLiteral("#murnInputCard { background: %1; border: 1.5px solid %2; "
                                       "border-radius: %3px; }")
                            .arg(framework::UITheme::cardBg().name(QColor::HexArgb),
                                 framework::UITheme::cardBorder().name(QColor::HexArgb))
                            .arg(framework::UITheme::mainRadius()));
    if (!framework::UITheme::mainShadow().isEmpty()) {
        const framework::BoxShadow& look = framework::UITheme::mainShadow().first();
        auto* shadow = new QGraphicsDropShadowEffect(card);
        shadow->setColor(look.color);
        shadow->setOffset(look.offset);
        shadow->setBlurRadius(look.blurRadius);
        card->setGraphicsEffect(shadow);
    }
    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(24, 24, 24, 24);
    column->setSpacing(16);
    _greeting = new QLabel(card);
    _greeting->setObjectName(QStringLiteral("murnInputGreeting"));
    _greeting->setWordWrap(true);
    _greeting->setStyleSheet(QStringLiteral("color: %1; font-size: 18pt; font-weight: 600;")
                                 .arg(framework::AppColors::mainColor().name()));
    column->addWidget(_greeting);
    _field = new QPlainTextEdit(card);
    _field->setObjectName(QStringLiteral("murnInputField"));
    _field->setFrameShape(QFrame::NoFrame);
    _field->setPlaceholderText(_options.hint);
    // Tab goes on to the box's buttons; a prompt holds no tabs.
    _field->setTabChangesFocus(true);
    _field->setStyleSheet(
        QStringLiteral("QPlainTextEdit { background: transparent; font-size: "
                       "16px; }"));
    _field->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    _field->installEventFilter(this);
    _field->viewport()->installEventFilter(this);
    connect(_field, &QPlainTextEdit::textChanged, this, &MurnInputBox::fitField);
    column->addWidget(_field);
    auto* row = new QHBoxLayout;
    for (QWidget* action : _options.actions) {
        action->setParent(card);
        row->addWidget(action);
    }
    row->addStretch(1);
    _send = new QToolButton(card);
    _send->setObjectName(QStringLiteral("murnInputSend"));
    _send->setFixedSize(36, 36);
    _send->setIcon(framework::kitIcon(QStringLiteral("send"), Qt::white, 18));
    _send->setIconSize(QSize(18, 18));
    _send->setStyleSheet(QStringLiteral("QToolButton { background: %1; border: none; "
                                        "border-radius: 10px; }")
                             .arg(framework::AppColors::mainColor().name()));
    connect(_send, &QToolButton::clicked, this, &MurnInputBox::_handleSend);
    row->addWidget(_send);
    column->addLayout(row);
    outer->addWidget(card);
    if (_auth)
        connect(_auth.get(), &framework::AuthStore::userInfoChanged, this,
                &MurnInputBox::refreshGreeting);
    refreshGreeting();
    fitField();
}

QString MurnInputBox::greeting() const { return _greeting->text(); }

void MurnInputBox::refreshGreeting() {
    const QString nickName = _auth && _auth->userInfo() ? _auth->nickName() : QString();
    _greeting->setText(QStringLiteral("你好，") +
                       (nickName.isEmpty() ? QStringLiteral("医生") : nickName) +
                       QStringLiteral("。") + _options.title);
}

void MurnInputBox::fitField() {
    // Lines as laid out, wrapping included; an empty field as tall as its hint.
    const int line = _field->fontMetrics().lineSpacing();
    int laidOut = int(_field->document()->documentLayout()->documentSize().height());
    if (_field->toPlainText().isEmpty() && !_field->placeholderText().isEmpty()) {
        const int width = std::max(
            1, _field->viewport()->width() - 2 * int(_field->document()->documentMargin()));
        // Counted in the hint's own line height: a fallback font for its Chinese glyphs may
        // stand taller than the field font's line spacing.
        const QFontMetrics metrics = _field->fontMetrics();
        const QString hint = _field->placeholderText();
        const int oneLine = std::max(1, metrics.boundingRect(hint).height());
        const QRect wrapped =
            metrics.boundingRect(QRect(0, 0, width, 100000), Qt::TextWordWrap, hint);
        laidOut = (wrapped.height() + oneLine / 2) / oneLine;
    }
    const int lines = std::clamp(laidOut, 1, 3);
    _field->setFixedHeight(line * lines +
                           2 * static_cast<int>(_field->document()->documentMargin()) + 4);
}

bool MurnInputBox::eventFilter(QObject* watched, QEvent* event) {
    // The viewport's width is what the text wraps at; the field's own resize comes before it.
    if (watched == _field->viewport() && event->type() == QEvent::Resize) fitField();
    if (watched == _field) {
        if (event->type() == QEvent::InputMethod) {
            _composing = !static_cast<QInputMethodEvent*>(event)->preeditString().isEmpty();
        } else if (event->type() == QEvent::KeyPress) {
            auto* key = static_cast<QKeyEvent*>(event);
            const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
            if (enter && !(key->modifiers() & kSendBlockingModifiers)) {
                if (_composing) return false;
                _handleSend();
                return true;
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

void MurnInputBox::_handleSend() {
    if (_composing) return;
    if (_options.onSend) _options.onSend();
}

}  // namespace quintarel
