#include "client/features/subject/dialog_answer.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QPushButton>

#include "support/run_task.h"

namespace testing_support {

QString answerDialog(const QString& button) {
    QString message;
    waitUntil([&] {
        for (QWidget* top : QApplication::topLevelWidgets()) {
            QList<QDialog*> dialogs = top->findChildren<QDialog*>();
            if (auto* self = qobject_cast<QDialog*>(top)) dialogs << self;
            for (QDialog* dialog : dialogs) {
                if (!dialog->isVisible()) continue;
                for (auto* b : dialog->findChildren<QPushButton*>()) {
                    if (b->text() != button || !b->isVisible()) continue;
                    for (auto* l : dialog->findChildren<QLabel*>()) {
                        if (!l->text().isEmpty()) message += l->text() + u'|';
                    }
                    b->click();
                    return true;
                }
            }
        }
        return false;
    });
    return message;
}

}  // namespace testing_support
