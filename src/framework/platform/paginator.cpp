#include "framework/platform/paginator.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QToolButton>
#include <limits>

#include "framework/platform/tab_order.h"

namespace framework {

Paginator::Paginator(Style style, QWidget* parent)
    : QWidget(parent), _style(style), _layout(new QHBoxLayout(this)) {
    _layout->setContentsMargins(0, 0, 0, 0);
    _layout->setSpacing(4);
    if (_style == Style::DropDown) {
        _combo = new QComboBox(this);
        _layout->addWidget(_combo);
        connect(_combo, &QComboBox::activated, this, [this](int index) { pick(index); });
    }
    rebuild();
}

int Paginator::pageCount(qint64 total, qint64 pageSize) {
    if (pageSize <= 0 || total <= 0) return 1;
    const qint64 pages = total / pageSize + (total % pageSize != 0 ? 1 : 0);
    return int(qMin<qint64>(pages, std::numeric_limits<int>::max()));
}

void Paginator::setTotal(qint64 total, qint64 pageSize) {
    _total = total;
    _pageSize = pageSize;
    _current = qBound(0, _current, pageCount() - 1);
    rebuild();
}

void Paginator::setCurrentPage(int index) {
    _current = qBound(0, index, pageCount() - 1);
    rebuild();
}

void Paginator::pick(int index) {
    index = qBound(0, index, pageCount() - 1);
    if (index == _current) return;
    _current = index;
    rebuild();
    Q_EMIT pageChanged(index);
}

QToolButton* Paginator::addButton(const QString& text, bool enabled, bool checked) {
    auto* button = new QToolButton(this);
    button->setText(text);
    button->setEnabled(enabled);
    button->setCheckable(true);
    button->setChecked(checked);
    button->setAutoRaise(true);
    button->setMinimumWidth(28);
    _layout->addWidget(button);
    return button;
}

void Paginator::rebuild() {
    const int pages = pageCount();
    if (_combo) {
        const QSignalBlocker blocker(_combo);
        // A large page count is listed once, not rebuilt on every page change.
        if (_combo->count() != pages) {
            _combo->clear();
            for (int i = 0; i < pages; ++i) {
                _combo->addItem(tr("第 %1 页").arg(i + 1));
            }
        }
        _combo->setCurrentIndex(_current);
        return;
    }
    // The clicked button is among these: it goes once its click has been handled. The new ones
    // take the old ones' place in the Tab order; made now, they would join it at the window's end.
    QWidget* place = nullptr;
    while (QLayoutItem* item = _layout->takeAt(0)) {
        if (QWidget* w = item->widget()) {
            if (w->focusPolicy() & Qt::TabFocus) place = w;
            w->hide();
            w->deleteLater();
        }
        delete item;
    }
    connect(addButton(QStringLiteral("‹"), _current > 0, false), &QToolButton::clicked, this,
            [this] { pick(_current - 1); });
    int previous = -1;
    for (int i = 0; i < pages; ++i) {
        const bool shown = i == 0 || i == pages - 1 || qAbs(i - _current) <= 2;
        if (!shown) continue;
        if (previous >= 0 && i > previous + 1)
            _layout->addWidget(new QLabel(QStringLiteral("…"), this));
        connect(addButton(QString::number(i + 1), true, i == _current), &QToolButton::clicked, this,
                [this, i] { pick(i); });
        previous = i;
    }
    connect(addButton(QStringLiteral("›"), _current < pages - 1, false), &QToolButton::clicked,
            this, [this] { pick(_current + 1); });
    if (place) {
        QList<QWidget*> buttons;
        for (int i = 0; i < _layout->count(); ++i) {
            if (auto* b = qobject_cast<QToolButton*>(_layout->itemAt(i)->widget())) buttons << b;
        }
        putInTabOrderAfter(place, buttons);
    }
}

}  // namespace framework
