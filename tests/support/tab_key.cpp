#include "support/tab_key.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <QTest>

namespace testing_support {

bool showActive(QWidget& window) {
    window.resize(1280, 800);
    window.show();
    window.activateWindow();
    return QTest::qWaitForWindowActive(&window);
}

bool tabLeavesField(QPlainTextEdit* field) {
    QWidget* window = field->window();
    QApplication::setActiveWindow(window);
    if (!QTest::qWaitForWindowActive(window)) return false;
    field->setFocus(Qt::TabFocusReason);
    const QString before = field->toPlainText();
    QTest::keyClick(field, Qt::Key_Tab);
    return QApplication::focusWidget() != field && field->toPlainText() == before;
}

QStringList tabOrderFrom(QWidget* first, qsizetype steps) {
    first->setFocus(Qt::TabFocusReason);
    if (!QTest::qWaitFor([&] { return first->hasFocus(); }, 2000)) return {};
    QStringList seen{QApplication::focusWidget()->objectName()};
    for (qsizetype i = 0; i < steps; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        seen.append(QApplication::focusWidget()->objectName());
    }
    return seen;
}

}  // namespace testing_support
