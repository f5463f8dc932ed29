#pragma once

#include <QAbstractButton>
#include <QColor>
#include <optional>
#include <utility>

namespace velmora {

// A pill that shows one choice, filled in the secondary container colour while selected and
// outlined otherwise. Painted directly, so a screen of many chips needs no style sheets.
class ScenarioSduiChoiceChip : public QAbstractButton {
    Q_OBJECT
public:
    ScenarioSduiChoiceChip(const QString& text, bool selected, QWidget* parent);

    // Colours in place of the theme's, for the unselected and the selected chip.
    struct Palette {
        QColor fill;
        QColor border;
        QColor ink;
    };
    void setPalettes(Palette unselected, Palette selected);
    const Palette* chipPalette(bool selected) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::optional<std::pair<Palette, Palette>> _palettes;
};

}  // namespace velmora
