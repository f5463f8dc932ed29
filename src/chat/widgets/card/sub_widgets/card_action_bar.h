#pragma once

#include <QAbstractButton>
#include <QList>
#include <QMargins>
#include <QString>
#include <QWidget>
#include <functional>
#include <optional>

#include "framework/models/lobby/option_item.h"

namespace chat {

struct CardViewThemeData;

// The shape of a drawn icon before a button's label.
enum class CardActionIcon { none, backChevron };

// One footer action of a card.
struct CardActionSpec {
    QString label;
    // Absent: the button is drawn disabled and does nothing.
    std::function<void()> onPressed;
    CardActionIcon icon = CardActionIcon::none;
    std::optional<double> iconSize;  // 18 when absent
    bool primary = false;
    bool outlined = false;

    static CardActionSpec continueAction(std::function<void()> onPressed,
                                         QString label = QStringLiteral("继续"));
    static CardActionSpec confirmAction(std::function<void()> onPressed,
                                        QString label = QStringLiteral("确认"));
    // "上一步": outlined, with the back chevron at size 12.
    static CardActionSpec backAction(std::function<void()> onPressed);
};

// The footer of a card with options: one continue action per option, labelled with its display
// text, which calls `onPressed` (when set) with that text, the option's index and true.
QList<CardActionSpec> optionContinueActions(
    const QList<framework::OptionItem>& options,
    const std::function<void(const QString& text, int index, bool flag)>& onPressed);

// One large rounded button of the bar, 48 high: primary actions accent-filled with white text,
// the others white with accent text; outlined ones draw only a border. The label stays on one
// line, shrinking with its icon to fit and then cut with an ellipsis. Enter and Space press it.
class CardActionButton : public QAbstractButton {
    Q_OBJECT
public:
    explicit CardActionButton(CardActionSpec spec, QWidget* parent = nullptr);

    const CardActionSpec& spec() const { return _spec; }
    QColor fillColor() const;
    QColor contentColor() const;
    // The font size the label is drawn at for the current width; the icon scales with it.
    double labelFontSize() const;
    // The label as drawn at the current width: whole unless it does not fit at the smallest size.
    QString drawnLabel() const;

    QSize sizeHint() const override;

    static constexpr int kHeight = 48;

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    CardActionSpec _spec;
};

// The footer of a card: a row of buttons laid out by their number and the width (non-primary
// actions first; buttons narrower than 120 stack at full width), or, without actions, a header
// row of a title and a trailing widget. Takes ownership of the title and trailing widgets.
class CardActionBar : public QWidget {
    Q_OBJECT
public:
    struct Options {
        QMargins padding{};
        // The first button's width when there are exactly two actions and it fits.
        std::optional<double> leadingWidth{};
        const CardViewThemeData* theme = nullptr;  // handed on; changes nothing drawn
    };

    CardActionBar(QList<CardActionSpec> actions, Options options, QWidget* parent = nullptr);
    // Header mode.
    CardActionBar(QWidget* title, QWidget* trailing, Options options, QWidget* parent = nullptr);

    bool isHeader() const { return _header; }
    // The buttons in their drawn order.
    const QList<CardActionButton*>& buttons() const { return _buttons; }
    // True when the buttons are stacked at full width.
    bool isStacked() const { return _stacked; }

    // The drawn order of `actions`: fewer than two stay as given; otherwise the non-primary
    // actions in their order, then the primary ones.
    static QList<CardActionSpec> ordered(QList<CardActionSpec> actions);

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    // Lays the buttons out for `width` and answers the height; moves nothing unless `apply`.
    int arrange(int width, bool apply);

    bool _header = false;
    QList<CardActionButton*> _buttons;
    QWidget* _title = nullptr;
    QWidget* _trailing = nullptr;
    Options _options;
    bool _stacked = false;
};

}  // namespace chat
