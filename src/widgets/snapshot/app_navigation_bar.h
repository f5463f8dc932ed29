#pragma once

#include <QImage>
#include <QList>
#include <QPointer>
#include <QWidget>
#include <functional>

#include "framework/models/config/side_bar_tiles.h"

class QToolButton;

namespace widgets {

// The curved bottom bar of the subject's app: a tile per entry (its icon in the theme's
// secondary colour, its label as the tool tip), over a blurred copy of the content under it.
// The copy is taken when that content changes, blurred twice with a box blur, and shown through
// the bar's curve. A tapped index below the number of tiles goes to `onTap`. UI thread only.
class AppNavigationBar : public QWidget {
    Q_OBJECT

public:
    AppNavigationBar(int selectedIndex, std::function<void(int)> onTap,
                     QList<framework::SideBarTiles> tiles, QWidget* parent = nullptr);

    // The content the bar lies over; its pixels under the bar are taken again when it changes.
    void setBackdrop(QWidget* content);
    void setSelectedIndex(int index);
    QList<QToolButton*> tileButtons() const { return _buttons; }
    const QImage& blurredBackdrop() const { return _blurred; }

    // A box blur of `radius` pixels in both directions.
    static QImage boxBlur(const QImage& image, int radius);

    QSize sizeHint() const override { return {400, 64}; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void takeBackdrop();

    int _selected;
    std::function<void(int)> _onTap;
    QList<QToolButton*> _buttons;
    QPointer<QWidget> _content;
    QImage _blurred;
    bool _taking = false;
};

}  // namespace widgets
