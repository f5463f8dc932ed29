#pragma once

#include <QApplication>
#include <QPushButton>
#include <QTimer>
#include <QWidget>
#include <functional>

namespace velmora_testing {

// Clicks `button` of the first visible dialog of type D, once one shows.
template <class D>
void answerDialog(std::function<QPushButton*(D*)> button) {
    auto* timer = new QTimer(qApp);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, button] {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            auto* dialog = qobject_cast<D*>(widget);
            if (!dialog || !dialog->isVisible()) continue;
            timer->deleteLater();
            timer->stop();
            button(dialog)->click();
            return;
        }
    });
    timer->start(5);
}

}  // namespace velmora_testing
