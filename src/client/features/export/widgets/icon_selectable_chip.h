#pragma once

#include "client/features/export/widgets/animated_tile.h"
#include "client/features/export/widgets/export_styles.h"

class QLabel;

namespace client {

// A pill chip with an icon and a label, for the clinical and the device-health types. Selected
// it is filled with the hue (white icon and label) and shows a close mark; unselected it is
// white with the icon in the hue and a grey label. A type that is not implemented is grey,
// reads "(待实现)" after its label and never emits clicked(). Colours change over 200 ms.
// UI thread.
class IconSelectableChip : public AnimatedTile {
    Q_OBJECT
public:
    IconSelectableChip(const QString& label, const QString& icon, const ExportHue& hue,
                       bool isImplemented = true, QWidget* parent = nullptr);
    // Shown as chosen at once, without the fade (a freshly built chip).
    void setSelectedNow(bool selected);
    // With a tap action or without one (inert).
    void setTapAction(bool tappable) { setTappable(tappable && _implemented); }
    QLabel* label() const { return _label; }
    QLabel* pendingMark() const { return _pending; }  // null for an implemented type
    QLabel* closeMark() const { return _close; }

protected:
    void applyLook(double t) override;

private:
    const ExportHue& _hue;
    bool _implemented;
    QLabel* _icon;
    QLabel* _label;
    QLabel* _pending = nullptr;
    QLabel* _close;
};

}  // namespace client
