#include "support/tab_key.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <QTest>

namespace testing_support {

bool tabLeavesField(QPlainTextEdit* field) {
    QWidget* window = field->window();
    QApplication::setActiveWindow(window);
    if (!QTest::qWaitForWindowActive(window)) return false;
    field->setFocus(Qt::TabFocusReason);
    const QString before = field->toPlainText();
    QTest::keyClick(field, Qt::Key_Tab);
    return QApplication::focusWidget() != field && field->toPlainText() == before;
}

}  // namespace testing_support
