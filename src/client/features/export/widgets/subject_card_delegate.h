#pragma once

#include <QElapsedTimer>
#include <QHash>
#include <QRectF>
#include <QStyledItemDelegate>
#include <QTimer>

class QAbstractItemView;

namespace client {

// Paints a subject of the export page's list as its 180 × 130 card, in a cell 12 pixels larger
// each way whose margins keep the cards 12 apart and let their shadows fade out (cardRect):
// white with a light border
// and a soft shadow, or, when checked, a gradient of the primary colour with a coloured border
// and a stronger shadow; the gender tile, the name and the number badge ("无编号" without one)
// at the top, the age and gender chips at the bottom, the check badge in the top right corner
// and a spot of the gender colour behind it; a disabled card is faded. When a card's check
// state changes, its look and spot fade over 250 ms (ease-out cubic) and its badge springs
// between 80 % and full size (elastic); the animations run per subject id, so a rebuilt model
// keeps them, and repaint only the animating cards. Reads the display role (name),
// Qt::CheckStateRole (selected), kIdRole and the roles below. UI thread.
class SubjectCardDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    static constexpr int kIdRole = Qt::UserRole + 1;      // the subject id
    static constexpr int kNumberRole = Qt::UserRole + 2;  // text, empty for none
    static constexpr int kAgeRole = Qt::UserRole + 3;     // int
    static constexpr int kMaleRole = Qt::UserRole + 4;    // bool: gender 1
    static constexpr int kGap = 12;
    static constexpr int kWidth = 180 + kGap;
    static constexpr int kHeight = 130 + kGap;
    static constexpr int kAnimationMs = 250;

    explicit SubjectCardDelegate(QAbstractItemView* view);

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    // The card's box inside its cell.
    static QRectF cardRect(const QRectF& cell);

    // Whether some card is still animating.
    bool isAnimating() const { return !_running.isEmpty(); }

private:
    struct Look {
        bool selected = false;
        qint64 startedMs = -1;  // of the running change; -1 when settled
    };
    // Where the card of `id` stands: 0 unselected … 1 selected, and its badge's scale.
    std::pair<double, double> progress(qint64 id, bool selected) const;
    void tick();

    QAbstractItemView* _view;
    QElapsedTimer _clock;
    mutable QTimer _frames;
    mutable QHash<qint64, Look> _looks;
    mutable QHash<qint64, QRect> _running;  // the animating cards where they were painted
};

}  // namespace client
