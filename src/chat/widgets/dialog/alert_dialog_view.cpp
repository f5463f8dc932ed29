#include "chat/widgets/dialog/alert_dialog_view.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QVBoxLayout>

#include "chat/manager/chat_mgr.h"
#include "framework/constants/app_colors.h"
#include "framework/platform/fire_and_forget.h"
#include "framework/platform/flow_layout.h"
#include "framework/platform/keyed_throttle.h"
#include "framework/widgets/dialogs.h"

namespace chat {

AlertDialogView::AlertDialogView(models::AlertDialogMessage message, std::shared_ptr<ChatMgr> mgr,
                                 QWidget* parent)
    : QWidget(parent), _message(std::move(message)), _mgr(std::move(mgr)) {
    _style = _message.style == u"column" || _message.style == u"row" ? _message.style
                                                                     : QStringLiteral("normal");
    auto* column = new QVBoxLayout(this);
    _text = new QLabel(_message.text, this);
    _text->setTextFormat(Qt::PlainText);
    _text->setWordWrap(true);
    _text->setAlignment(Qt::AlignCenter);
    QFont f = _text->font();
    f.setPixelSize(17);
    _text->setFont(f);
    column->addWidget(_text, 1);
    column->addSpacing(16);

    QLayout* buttons = nullptr;
    if (_style == u"column") {
        buttons = new QVBoxLayout;
    } else if (_style == u"row") {
        buttons = new QHBoxLayout;
    } else {
        auto* flow = new framework::FlowLayout(12, 12);
        flow->setRunAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
        buttons = flow;
    }
    buttons->setSpacing(12);
    const QString main = framework::AppColors::mainColor().name();
    for (int i = 0; i < _message.options.size(); ++i) {
        auto* button = new QPushButton(_message.options[i].text.value_or(QString()), this);
        button->setFixedWidth(120);
        button->setMinimumHeight(40);
        button->setStyleSheet(QStringLiteral("QPushButton { background: white; color: %1; "
                                             "border: 1px solid %1; border-radius: 20px; }"
                                             "QPushButton:focus { border: 2px solid %1; }")
                                  .arg(main));
        connect(button, &QPushButton::clicked, this, [this, i] { press(i); });
        buttons->addWidget(button);
        _buttons.append(button);
    }
    buttons->setAlignment(Qt::AlignHCenter);
    column->addLayout(buttons);

    if (!_buttons.isEmpty()) _buttons.first()->setFocus();
}

void AlertDialogView::keyPressEvent(QKeyEvent* event) {
    // Before the dialog, which ignores Esc while it is not dismissible.
    if (event->key() == Qt::Key_Escape) {
        finish();
        return;
    }
    QWidget::keyPressEvent(event);
}

QString AlertDialogView::text() const { return _text->text(); }

void AlertDialogView::press(int index) {
    framework::KeyedThrottle::run(QStringLiteral("userAction"), kThrottleMs, [this, index] {
        if (_closing) return;
        const framework::OptionItem& option = _message.options[index];
        framework::fireAndForget(
            _mgr->userAction(option.type.value_or(QString()), option.text.value_or(QString()),
                             QString::fromStdString(option.toJson().dump()), -1),
            QStringLiteral("alert dialog answer"));
        finish();
    });
}

void AlertDialogView::finish() {
    if (_closing) return;
    _closing = true;
    Q_EMIT closeRequested();
    for (QWidget* w = parentWidget(); w; w = w->parentWidget()) {
        if (qobject_cast<QDialog*>(w)) {
            framework::CommonAlertDialog::popDialog(w);
            break;
        }
    }
}

}  // namespace chat
