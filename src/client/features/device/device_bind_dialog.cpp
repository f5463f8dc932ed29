#include "client/features/device/device_bind_dialog.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "framework/platform/kit_icon.h"

namespace client {

DeviceBindDialog::DeviceBindDialog(std::shared_ptr<models::SubjectApi> subjects,
                                   SubjectListWidget::OnSelected onSelected, qint64 selectedUserId,
                                   std::function<void()> onConfirm, QWidget* window)
    : QWidget(window),
      _list(new SubjectListWidget(std::move(subjects), std::move(onSelected), selectedUserId)),
      _confirm(new QPushButton(QStringLiteral("确定"))),
      _close(new QToolButton) {
    setAttribute(Qt::WA_DeleteOnClose);
    setFocusPolicy(Qt::StrongFocus);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(80, 50, 80, 50);
    auto* panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("bindPanel"));
    panel->setStyleSheet(QStringLiteral("#bindPanel { background: white; border-radius: 8px; }"));
    outer->addWidget(panel);
    auto* layout = new QVBoxLayout(panel);
    auto* head = new QHBoxLayout;
    auto* title = new QLabel(QStringLiteral("选择被试"), panel);
    title->setStyleSheet(QStringLiteral("font-weight: 600; font-size: 16px;"));
    head->addWidget(title, 1);
    _close->setIcon(framework::kitIcon(QStringLiteral("close"), Qt::red, 22));
    _close->setAutoRaise(true);
    _close->setAccessibleName(QStringLiteral("关闭"));
    head->addWidget(_close);
    layout->addLayout(head);
    _list->setParent(panel);
    layout->addWidget(_list, 1);
    layout->addWidget(_confirm, 0, Qt::AlignRight);
    connect(_close, &QToolButton::clicked, this, &QWidget::close);
    connect(_confirm, &QPushButton::clicked, this, [this, onConfirm = std::move(onConfirm)] {
        if (onConfirm) onConfirm();
        close();
    });
    window->installEventFilter(this);
    setGeometry(window->rect());
    show();
    raise();
    setFocus();
}

bool DeviceBindDialog::eventFilter(QObject* watched, QEvent* event) {
    if (watched == parent() && event->type() == QEvent::Resize) setGeometry(parentWidget()->rect());
    return QWidget::eventFilter(watched, event);
}

void DeviceBindDialog::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

void DeviceBindDialog::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), QColor(0, 0, 0, 110));
}

}  // namespace client
