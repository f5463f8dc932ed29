#pragma once

#include <QAbstractButton>

namespace velmora {

// A pill that shows one choice, filled in the secondary container colour while selected and
// outlined otherwise. Painted directly, so a screen of many chips needs no style sheets.
class ScenarioSduiChoiceChip : public QAbstractButton {
    Q_OBJECT
public:
    ScenarioSduiChoiceChip(const QString& text, bool selected, QWidget* parent);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace velmora
