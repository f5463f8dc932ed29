#include "client/features/subject/issued_tasks_block.h"

#include <QAbstractButton>
#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include "framework/components/user_task_card.h"
#include "framework/constants/code_labels.h"
#include "framework/platform/kit_icon.h"

namespace client {

IssuedTasksBlock::IssuedTasksBlock(bool kiosk, QWidget* parent)
    : QWidget(parent),
      _kiosk(kiosk),
      _full(new QWidget(this)),
      _heading(new QLabel(this)),
      _calendar(new QPushButton(
          framework::kitIcon(QStringLiteral("calendar_month"), QColor(0xFF438AFF), 18),
          QStringLiteral("任务日历"), this)),
      _scroll(new QScrollArea(this)),
      _row(new QWidget) {
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(_full);
    auto* column = new QVBoxLayout(_full);
    column->setContentsMargins(0, 20, 0, 0);
    auto* head = new QHBoxLayout;
    auto* icon = new QLabel(this);
    icon->setPixmap(
        framework::kitIcon(QStringLiteral("task_alt"), QColor(0xFF9E9E9E), 18).pixmap(18, 18));
    head->addWidget(icon);
    head->addSpacing(5);
    head->addWidget(_heading);
    head->addStretch(1);
    _calendar->setObjectName(QStringLiteral("taskCalendar"));
    _calendar->setFlat(true);
    head->addWidget(_calendar);
    head->addSpacing(5);
    if (!kiosk) {
        // In the kiosk nothing configures tasks.
        const QColor red(244, 67, 54, 170);
        _abandonAll = new QPushButton(framework::kitIcon(QStringLiteral("delete"), red, 18),
                                      QStringLiteral("废弃所有"), this);
        _abandonAll->setObjectName(QStringLiteral("abandonAll"));
        _abandonAll->setFlat(true);
        _abandonAll->setStyleSheet(QStringLiteral("color: %1;").arg(red.name(QColor::HexArgb)));
        head->addWidget(_abandonAll);
        head->addSpacing(5);
        connect(_abandonAll, &QPushButton::clicked, this, &IssuedTasksBlock::abandonAllRequested);
    }
    column->addLayout(head);
    auto* divider = new QFrame(this);
    divider->setFrameShape(QFrame::HLine);
    divider->setStyleSheet(QStringLiteral("color: rgba(0, 0, 0, 30);"));
    column->addWidget(divider);
    _scroll->setFrameShape(QFrame::NoFrame);
    _scroll->setWidgetResizable(true);
    _scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* row = new QHBoxLayout(_row);
    row->setContentsMargins(0, 0, 0, 0);
    row->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    _scroll->setWidget(_row);
    _row->installEventFilter(this);
    column->addWidget(_scroll);
    connect(_calendar, &QPushButton::clicked, this, &IssuedTasksBlock::calendarRequested);
    setVisible(false);
}

void IssuedTasksBlock::setTaskPage(
    const std::optional<framework::PageResult<framework::UserTask>>& page) {
    qDeleteAll(_cards);
    _cards.clear();
    _hasTasks = page && page->isNotEmpty();
    _full->setVisible(_hasTasks);
    if (_empty) _empty->setVisible(!_hasTasks);
    setVisible(_hasTasks || _empty);
    if (!_hasTasks) return;
    _heading->setText(QStringLiteral("已下发任务（%1个）").arg(page->total()));
    for (const framework::UserTask& task : *page->result) {
        auto* card = new framework::UserTaskCard(
            task, {}, [this, task](int status) { Q_EMIT statusRequested(task, status); },
            framework::TaskStatus::toName(int(task.status)), true, _row);
        card->setFixedWidth(300);
        if (_kiosk && card->actionButton()) card->actionButton()->hide();
        _row->layout()->addWidget(card);
        _cards.append(card);
    }
    _row->adjustSize();
    fitRowHeight();
}

void IssuedTasksBlock::fitRowHeight() {
    _scroll->setFixedHeight(_row->sizeHint().height() +
                            _scroll->horizontalScrollBar()->sizeHint().height());
}

bool IssuedTasksBlock::eventFilter(QObject* watched, QEvent* event) {
    if (watched == _row && event->type() == QEvent::LayoutRequest) fitRowHeight();
    return QWidget::eventFilter(watched, event);
}

void IssuedTasksBlock::setEmptyText(const QString& text) {
    if (text.isEmpty()) return;
    if (!_empty) {
        _empty = new QLabel(this);
        _empty->setObjectName(QStringLiteral("noTasks"));
        _empty->setAlignment(Qt::AlignCenter);
        _empty->setStyleSheet(QStringLiteral("color: grey; padding: 20px;"));
        layout()->addWidget(_empty);
    }
    _empty->setText(text);
    _empty->setVisible(!_hasTasks);
}

}  // namespace client
