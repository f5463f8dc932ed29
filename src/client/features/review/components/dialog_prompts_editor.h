#pragma once

#include <QString>
#include <QWidget>
#include <functional>
#include <optional>

#include "models/messages/dataflow_messages.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;

namespace client {

// The settings of the server-side flow that answers in a chat room: its system prompt, the
// model temperature and the model. Every change goes to the flow as a user action through
// `send` (type, text): "sys_prompt_update" when the prompt field is left changed,
// "temperature_update" with the text as typed when the temperature field is left non-empty,
// "model_update" when the model field is left non-empty, a model is chosen, or the first model
// of the first model list is taken. Empty fields are refused with "温度不能为空" and
// "模型不能为空". The configuration's user and assistant prompts are kept, not shown.
// UI thread.
class DialogPromptsEditor : public QWidget {
    Q_OBJECT
public:
    using Send = std::function<void(const QString& type, const QString& text)>;

    explicit DialogPromptsEditor(Send send, QWidget* parent = nullptr);

    // The host's last prompt configuration (514) and model list (220).
    void setConfiguration(std::optional<models::DataflowRecordMessage> configuration);
    void setModels(std::optional<models::ModelsMessage> models);

    // What leaving each field and choosing in the menu do.
    void leaveSystemPrompt();
    void leaveTemperature();
    void leaveModelName();
    void chooseModel(int index);

    QPlainTextEdit* systemPrompt() const { return _system; }
    QLineEdit* temperature() const { return _temperature; }
    QLineEdit* modelName() const { return _modelName; }
    QComboBox* modelMenu() const { return _menu; }
    QLabel* noConfiguration() const { return _none; }
    const QString& selectedModel() const { return _selected; }
    const QString& userPrompt() const { return _userPrompt; }
    const QString& assistantPrompt() const { return _assistantPrompt; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void refresh();

    Send _send;
    std::optional<models::DataflowRecordMessage> _configuration;
    std::optional<models::ModelsMessage> _models;
    QString _selected;
    QString _userPrompt;
    QString _assistantPrompt;
    QLabel* _none;
    QWidget* _promptBox;
    QPlainTextEdit* _system;
    QWidget* _modelBox;
    QLineEdit* _temperature;
    QLineEdit* _modelName;
    QComboBox* _menu;
};

}  // namespace client
