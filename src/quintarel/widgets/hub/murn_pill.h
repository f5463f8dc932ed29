#pragma once

#include <QAbstractButton>
#include <functional>

#include "models/murn/murn_profile.h"

namespace quintarel {

// One Murn in the hub's header: a pill (radius 16) with the Murn's icon (13 px) and name
// (12 px); selected: light blue fill, a 1.5 px blue border and dark semi-bold text; otherwise
// transparent, a 1 px grey border and grey text. Without a tap action it ignores presses.
class MurnPill : public QAbstractButton {
    Q_OBJECT
public:
    MurnPill(models::MurnProfile profile, bool selected, std::function<void()> onTap,
             QWidget* parent = nullptr);

    const models::MurnProfile& profile() const { return _profile; }
    bool isSelected() const { return _selected; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    models::MurnProfile _profile;
    bool _selected;
    std::function<void()> _onTap;
};

}  // namespace quintarel
