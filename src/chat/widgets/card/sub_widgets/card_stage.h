#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>
#include <optional>

class QGraphicsOpacityEffect;
class QScrollArea;

namespace chat {

// How a card view arranges its body and its bottom card.
enum class CardStage { timeline, inlineFooter, anchoredFooter };

// "CardStage." and the value's name.
QString cardStageName(CardStage stage);

struct CardStageOptions {
    // For anchoredFooter: the height reserved for the footer; none lets the footer take its
    // natural height over the lower end of the body.
    std::optional<double> anchoredFooterHeight;
    // True: the body is placed as it is; false: it is wrapped in a scroll area.
    bool bodyScrollsItself = false;
    // The container lies inside scrolling content: every stage is the body followed by the
    // footer, each at its natural height (heightForWidth gives the sum).
    bool unboundedHeight = false;
    // The footer's opacity at the start; the card view fades it in from 0.
    double footerOpacity = 1;
};

// A widget's height at `width`: its height for that width when it has one, else its size hint's,
// never below its minimum. Zero for none.
int cardNaturalHeight(const QWidget* widget, int width);

// Lays a body and a footer out for a stage: timeline gives the body the height the footer
// leaves; inlineFooter puts the footer directly below the body at their natural heights;
// anchoredFooter pins the footer to the bottom edge, over the body unless a footer height is
// reserved (a scrolled body's content then ends above the footer, which covers only its
// ground); a scroll area round the body is a Tab stop unless the footer leaves it no room.
// Takes ownership of both widgets (either may be null). UI thread only.
class CardStageContainer : public QWidget {
    Q_OBJECT
public:
    CardStageContainer(CardStage stage, QWidget* body, QWidget* footer,
                       CardStageOptions options = {}, QWidget* parent = nullptr);

    // Changes the stage, the options and the footer in place, keeping the body and its scroll
    // position. A replaced footer is hidden and released to no parent; its owner deletes it.
    void reconfigure(CardStage stage, QWidget* footer, CardStageOptions options);

    CardStage stage() const { return _stage; }
    QWidget* body() const { return _body; }
    QWidget* footer() const { return _footer; }
    // The scroll area around the body; null when the body scrolls itself.
    QScrollArea* bodyScrollArea() const { return _scroll; }
    // The widget placed as the body: the scroll area or the body itself.
    QWidget* bodySlot() const;

    void setFooterOpacity(double opacity);
    double footerOpacity() const;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void adoptFooter();
    void applyScrollBarPolicy();
    void arrange();

    CardStage _stage;
    QWidget* _body;
    QPointer<QWidget> _footer;
    QScrollArea* _scroll = nullptr;
    QGraphicsOpacityEffect* _fade = nullptr;
    CardStageOptions _options;
};

}  // namespace chat
