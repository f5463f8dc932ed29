#pragma once

#include <QToolButton>

namespace velmora {

// The composer's model chip: the model-training icon on a tinted tile, no model name; a tap,
// or Space or Enter while it has the focus (Tab reaches it; a ring shows it), emits clicked (the
// composer opens the model selector). UI thread.
class ModelSelectorChip : public QToolButton {
    Q_OBJECT
public:
    explicit ModelSelectorChip(QWidget* parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

}  // namespace velmora
