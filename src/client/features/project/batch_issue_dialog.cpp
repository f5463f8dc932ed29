#include "client/features/project/batch_issue_dialog.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "framework/config/application.h"
#include "framework/platform/text_editing_controller.h"

namespace client {

BatchIssueDialog::BatchIssueDialog(framework::TextEditingController* aliveTime, qint64* smsChoice,
                                   QWidget* parent)
    : ModalLayerDialog(parent), _aliveTime(aliveTime), _smsChoice(smsChoice) {
    setWindowTitle(QStringLiteral("提示"));
    setModal(true);
    _aliveTime->clear();
    *_smsChoice = 0;
    auto* layout = new QVBoxLayout(panel());
    auto* title = new QLabel(QStringLiteral("提示"), this);
    title->setProperty("kitRole", "dialogTitle");
    layout->addWidget(title);
    layout->addWidget(new QLabel(QStringLiteral("确定批量下发到该组所有成员?"), this));

    auto* smsRow = new QHBoxLayout();
    smsRow->addWidget(new QLabel(QStringLiteral("是否发送短信："), this));
    _sms = new QButtonGroup(this);
    for (const auto& [value, text] :
         {std::pair{0, QStringLiteral("不发送")}, std::pair{1, QStringLiteral("发送")}}) {
        auto* button = new QRadioButton(text, this);
        button->setChecked(value == 0);
        _sms->addButton(button, value);
        smsRow->addWidget(button);
    }
    connect(_sms, &QButtonGroup::idClicked, this, [this](int id) { *_smsChoice = id; });
    smsRow->addStretch(1);
    layout->addLayout(smsRow);

    auto* aliveRow = new QHBoxLayout();
    aliveRow->addWidget(new QLabel(QStringLiteral("有效期:"), this));
    _edit = new QLineEdit(this);
    _edit->setFixedWidth(180);
    _edit->setMaxLength(10);
    _edit->setPlaceholderText(QStringLiteral("请输入有效时间,置空长期有效"));
    _edit->setInputMethodHints(Qt::ImhDigitsOnly);
    connect(_edit, &QLineEdit::textChanged, _aliveTime, &framework::TextEditingController::setText);
    aliveRow->addWidget(_edit);
    aliveRow->addWidget(new QLabel(QStringLiteral("分钟"), this));
    aliveRow->addStretch(1);
    layout->addLayout(aliveRow);

    auto* actions = new QHBoxLayout();
    _cancel = new QPushButton(QStringLiteral("取消"), this);
    _single = new QPushButton(QStringLiteral("下发单次任务"), this);
    _resident = new QPushButton(QStringLiteral("下发常驻任务"), this);
    _single->setDefault(true);
    connect(_cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(_single, &QPushButton::clicked, this, [this] { issue(1); });
    connect(_resident, &QPushButton::clicked, this, [this] { issue(2); });
    actions->addStretch(1);
    actions->addWidget(_cancel);
    actions->addWidget(_single);
    actions->addWidget(_resident);
    layout->addLayout(actions);
}

void BatchIssueDialog::issue(qint64 taskExecuteType) {
    const QString text = _aliveTime->text().trimmed();
    qint64 minutes = 0;
    if (!text.isEmpty()) {
        bool ok = false;
        minutes = text.toLongLong(&ok);
        if (!ok || minutes < 0) {
            framework::Application::toast(QStringLiteral("请输入正确的有效时间"));
            return;
        }
    }
    _issued = Issue{taskExecuteType, minutes * 60'000, *_smsChoice};
    accept();
}

}  // namespace client
