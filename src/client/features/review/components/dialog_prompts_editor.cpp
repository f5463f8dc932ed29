#include "client/features/review/components/dialog_prompts_editor.h"

#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QVBoxLayout>

#include "client/features/review/components/review_labels.h"
#include "framework/config/application.h"

namespace client {

namespace {

const QString kUnderlined = QStringLiteral(
    "QLineEdit { border: none; border-bottom: 1px solid #cccccc; background: white; }");

QLineEdit* underlined(const QString& hint, const QString& text = {}) {
    auto* field = new QLineEdit(text);
    field->setPlaceholderText(hint);
    field->setStyleSheet(kUnderlined);
    return field;
}

}  // namespace

DialogPromptsEditor::DialogPromptsEditor(Send send, QWidget* parent)
    : QWidget(parent),
      _send(std::move(send)),
      _none(plainLabel(QStringLiteral("无提示配置"),
                       QStringLiteral("color: %1; font-size: 16px;").arg(mainColorName()))),
      _promptBox(new QWidget),
      _system(new QPlainTextEdit),
      _modelBox(new QWidget),
      _temperature(underlined(QStringLiteral("请输入模型温度"), QStringLiteral("0.5"))),
      _modelName(underlined(QStringLiteral("请选择或输入模型名称"))),
      _menu(new QComboBox) {
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->addSpacing(10);
    _none->setAlignment(Qt::AlignCenter);
    column->addWidget(_none);

    auto* prompt = new QVBoxLayout(_promptBox);
    prompt->setContentsMargins(0, 0, 0, 0);
    prompt->addWidget(
        plainLabel(QStringLiteral("系统提示语："),
                   QStringLiteral("color: %1; font-size: 16px;").arg(mainColorName())));
    _system->setPlaceholderText(QStringLiteral("请输入系统提示语"));
    _system->setStyleSheet(QStringLiteral("QPlainTextEdit { border: 1px solid #cccccc; "
                                          "border-radius: 5px; background: white; }"
                                          "QPlainTextEdit:focus { border: 2px solid %1; }")
                               .arg(mainColorName()));
    _system->setMaximumHeight(_system->fontMetrics().lineSpacing() * 15 + 12);
    _system->setMinimumHeight(_system->fontMetrics().lineSpacing() * 6);
    prompt->addWidget(_system);
    column->addWidget(_promptBox);

    auto* model = new QVBoxLayout(_modelBox);
    model->setContentsMargins(0, 10, 0, 0);
    model->setSpacing(10);
    // The hints go once a field holds a value: a label keeps saying what each value is.
    const auto labelled = [model](const QString& label, QWidget* field) {
        auto* row = new QHBoxLayout;
        row->addWidget(plainLabel(label, QStringLiteral("color: grey;")));
        row->addWidget(field, 1);
        model->addLayout(row);
    };
    labelled(QStringLiteral("模型温度："), _temperature);
    labelled(QStringLiteral("模型名称："), _modelName);
    model->addWidget(_menu);
    column->addWidget(_modelBox);
    // The stretch keeps the fields together at the top; the prompt field's own growth would
    // otherwise spread them over the panel.
    column->addStretch(1);

    auto* scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidget(content);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(scroll);

    for (QWidget* field : {static_cast<QWidget*>(_system), static_cast<QWidget*>(_temperature),
                           static_cast<QWidget*>(_modelName)}) {
        field->installEventFilter(this);
    }
    connect(_menu, &QComboBox::activated, this, &DialogPromptsEditor::chooseModel);
    refresh();
}

void DialogPromptsEditor::setConfiguration(
    std::optional<models::DataflowRecordMessage> configuration) {
    _configuration = std::move(configuration);
    if (_configuration) {
        _userPrompt = _configuration->userPrompt;
        _assistantPrompt = _configuration->assistantPrompt;
    }
    refresh();
}

void DialogPromptsEditor::setModels(std::optional<models::ModelsMessage> models) {
    _models = std::move(models);
    refresh();
}

void DialogPromptsEditor::refresh() {
    if (_models && !_models->models.isEmpty() && _modelName->text().isEmpty()) {
        _selected = _models->models.first();
        _modelName->setText(_selected);
        _menu->clear();
        for (const QString& name : _models->models) _menu->addItem(name, name);
        _menu->setCurrentIndex(0);
        _send(QStringLiteral("model_update"), _selected);
    }
    if (_configuration && _system->toPlainText().isEmpty()) {
        _system->setPlainText(_configuration->systemPrompt.value_or(QString()));
    }
    _none->setVisible(!_configuration);
    _promptBox->setVisible(_configuration.has_value());
    _modelBox->setVisible(_models.has_value());
}

void DialogPromptsEditor::leaveSystemPrompt() {
    if (!_configuration) return;
    const QString text = _system->toPlainText();
    if (text == _configuration->systemPrompt.value_or(QString())) return;
    _send(QStringLiteral("sys_prompt_update"), text);
}

void DialogPromptsEditor::leaveTemperature() {
    const QString text = _temperature->text();
    if (text.isEmpty()) {
        framework::Application::toast(QStringLiteral("温度不能为空"));
        return;
    }
    _send(QStringLiteral("temperature_update"), text);
}

void DialogPromptsEditor::leaveModelName() {
    const QString text = _modelName->text();
    if (text.isEmpty()) {
        framework::Application::toast(QStringLiteral("模型不能为空"));
        return;
    }
    _send(QStringLiteral("model_update"), text);
}

void DialogPromptsEditor::chooseModel(int index) {
    const QString name = _menu->itemData(index).toString();
    if (name.isEmpty()) return;
    _send(QStringLiteral("model_update"), name);
    _modelName->setText(name);
    _selected = name;
    _menu->setCurrentIndex(index);
}

bool DialogPromptsEditor::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusOut) {
        if (watched == _system) leaveSystemPrompt();
        if (watched == _temperature) leaveTemperature();
        if (watched == _modelName) leaveModelName();
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace client
