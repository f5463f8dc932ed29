#pragma once

#include <QString>
#include <QWidget>
#include <memory>

#include "models/agent/agent_schema.h"

namespace framework {
class FilePicker;
}

namespace widgets {

// One decoded agent output, shown by the card of its exact class and framed with its title. The
// one place that knows which card shows which output; an output of a class without a card, or
// whose list the card needs is empty, gives an empty card. Rebuilt from the output and the width
// (≤ 0: no fixed width) and hands the page and profile layout cards `picker` for their capture
// (may be null: the capture then fails and says so); keeps nothing else. UI thread.
class AgentResponseCard : public QWidget {
    Q_OBJECT
public:
    AgentResponseCard(models::AgentSchema output, double width,
                      std::shared_ptr<framework::FilePicker> picker, QWidget* parent = nullptr);

    void setOutput(models::AgentSchema output);
    const models::AgentSchema& output() const { return _output; }
    // Whether the output got a card.
    bool isEmpty() const { return _empty; }

    // The title strip: the text in white 16 after a gap of 10, on a main-colour band with only
    // its top corners rounded.
    static QWidget* title(const QString& text);

private:
    void rebuild();

    models::AgentSchema _output;
    double _width;
    std::shared_ptr<framework::FilePicker> _picker;
    QWidget* _body = nullptr;
    bool _empty = true;
};

}  // namespace widgets
