#include "client/features/subject/issue_question.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

namespace client {

QButtonGroup* addIssueQuestion(QWidget* content, QVBoxLayout* column, const QString& entry,
                               const QString& subject) {
    auto* question = new QLabel(QStringLiteral("确定下发【%1】到【%2】?").arg(entry, subject));
    question->setTextFormat(Qt::PlainText);
    question->setWordWrap(true);
    question->setStyleSheet(QStringLiteral("font-size: 14px;"));
    column->addWidget(question);
    auto* row = new QHBoxLayout;
    auto* label = new QLabel(QStringLiteral("是否发送短信："));
    label->setStyleSheet(QStringLiteral("font-size: 12px;"));
    row->addWidget(label);
    auto* choices = new QButtonGroup(content);
    const QString names[] = {QStringLiteral("不发送"), QStringLiteral("发送")};
    for (int value = 0; value < 2; ++value) {
        auto* radio = new QRadioButton(names[value]);
        radio->setObjectName(value == 0 ? QStringLiteral("noMessage")
                                        : QStringLiteral("withMessage"));
        // Each opening starts without a text message.
        radio->setChecked(value == 0);
        choices->addButton(radio, value);
        row->addWidget(radio);
    }
    row->addStretch(1);
    column->addLayout(row);
    return choices;
}

}  // namespace client
