#include "framework/widgets/page_app_bar.h"

#include <QHBoxLayout>
#include <QLabel>
#include <utility>

#include "framework/widgets/back_arrow_button.h"

namespace framework {

PageAppBar::PageAppBar(QString title, QList<QWidget*> actions, QWidget* parent)
    : QWidget(parent), _title(new QLabel(std::move(title), this)) {
    setFixedHeight(56);
    _title->setObjectName(QStringLiteral("appBarTitle"));
    _title->setStyleSheet(QStringLiteral("font-size: 20px; font-weight: bold; color: #0F172A;"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(20, 0, 20, 0);
    row->addWidget(_title);
    row->addStretch();
    for (QWidget* action : actions) {
        _actions.append(action);
        action->setParent(this);
        row->addWidget(action);
    }
}

void PageAppBar::showBackWhenPoppable() {
    if (!_back) addBack(new BackArrowButton(this));
}

void PageAppBar::showBackAction(std::function<void()> onBack) {
    if (!_back) addBack(new BackArrowButton(this, std::move(onBack)));
}

void PageAppBar::addBack(QToolButton* back) {
    _back = back;
    static_cast<QHBoxLayout*>(layout())->insertWidget(0, _back);
    // Created after the actions, the arrow would come after them in the focus chain; Tab follows
    // the reading order.
    QWidget* before = _back;
    for (QWidget* action : std::as_const(_actions)) {
        if (!action) continue;
        QWidget::setTabOrder(before, action);
        before = action;
    }
}

}  // namespace framework
