#include "velmora/widgets/ui_document_view/scenario_sdui_text_label.h"

#include <QEvent>
#include <algorithm>

namespace velmora {

ScenarioSduiTextLabel::ScenarioSduiTextLabel(const QString& text, QWidget* parent)
    : QLabel(text, parent) {
    setTextFormat(Qt::PlainText);
    setWordWrap(true);
    setTextInteractionFlags(Qt::TextSelectableByMouse);
}

int ScenarioSduiTextLabel::heightForWidth(int width) const {
    for (const Measure& measure : _measured) {
        if (measure.width == width) return measure.height;
    }
    std::move_backward(_measured.begin(), _measured.end() - 1, _measured.end());
    _measured.front() = {width, QLabel::heightForWidth(width)};
    return _measured.front().height;
}

void ScenarioSduiTextLabel::changeEvent(QEvent* event) {
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
        _measured.fill({});
    QLabel::changeEvent(event);
}

}  // namespace velmora
