#include "chat/widgets/card/matrix/matrix_select_widget.h"

#include <QStringList>
#include <QVBoxLayout>

#include "chat/widgets/card/matrix/matrix_multi_widget.h"
#include "chat/widgets/card/matrix/matrix_question_frame.h"
#include "chat/widgets/card/sub_widgets/card_option_button.h"
#include "framework/widgets/group_button/group_button_controller.h"

namespace chat {

MatrixSelectWidget::MatrixSelectWidget(const QString& title, models::SelectNodeData node,
                                       models::CategoryItemData* record, QWidget* parent)
    : QWidget(parent),
      _node(std::move(node)),
      _record(record),
      _controller(new framework::GroupButtonController(std::nullopt, {}, {}, this)) {
    _multi = std::any_of(_node.options.begin(), _node.options.end(),
                         [](const framework::OptionItem& o) { return o.type == "multi"; });
    connect(_controller, &framework::GroupButtonController::changed, this,
            &MatrixSelectWidget::setCategoryVal);
    QWidget* body = nullptr;
    if (_multi) {
        _grid = new MatrixMultiWidget(
            _node.options, [this] { setCategoryVal(); }, _controller);
        body = _grid;
    } else {
        body = new QWidget;
        auto* column = new QVBoxLayout(body);
        column->setContentsMargins(8, 8, 8, 12);
        column->setSpacing(0);
        for (int i = 0; i < _node.options.size(); ++i) {
            auto* button = new CardOptionButton(
                _node.options[i].displayText(), false,
                [this, i] {
                    _controller->selectIndex(i);
                    setCategoryVal();
                },
                28);
            column->addWidget(button);
            _buttons.append(button);
        }
        connect(_controller, &framework::GroupButtonController::changed, this, [this] {
            for (int i = 0; i < _buttons.size(); ++i) {
                _buttons[i]->setSelected(_controller->selectedIndex() == i);
            }
        });
    }
    QString strip = title.trimmed();
    if (strip.isEmpty()) strip = _node.text.trimmed();
    layOutMatrixQuestion(this, strip.isEmpty() ? std::nullopt : std::optional(strip), body, 20);
}

void MatrixSelectWidget::setCategoryVal() {
    if (!_record) return;
    if (_multi) {
        const QSet<int> chosen = _controller->selectedIndexes();
        QStringList values;
        for (int i = 0; i < _node.options.size(); ++i) {
            if (!chosen.contains(i)) continue;
            const framework::Json& v = _node.options[i].value;
            values.append(v.is_string() ? v.get<QString>() : framework::json::dump(v));
        }
        _record->value = values.join(QLatin1Char(','));
        return;
    }
    const std::optional<int> index = _controller->selectedIndex();
    if (index && *index >= 0 && *index < _node.options.size()) {
        _record->value = _node.options[*index].value;
    } else {
        _record->value = QString();
    }
}

}  // namespace chat
