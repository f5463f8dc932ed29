#pragma once

#include <QPushButton>
#include <QTimer>
#include <QWidget>
#include <functional>

#include "support/shown_dialog.h"

namespace velmora_testing {

// Clicks `button` of the first visible dialog of type D, once one shows.
template <class D>
void answerDialog(std::function<QPushButton*(D*)> button) {
    auto* timer = new QTimer(qApp);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, button] {
        D* dialog = testing_support::shownDialog<D>();
        if (!dialog) return;
        timer->deleteLater();
        timer->stop();
        button(dialog)->click();
    });
    timer->start(5);
}

}  // namespace velmora_testing
