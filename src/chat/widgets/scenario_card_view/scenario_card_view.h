#pragma once

#include <QCoroTask>
#include <QDate>
#include <QPointer>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

#include "chat/widgets/card/sub_widgets/card_view_theme_data.h"
#include "models/chat/local_card_session.h"

namespace framework {
class TextEditingController;
}

namespace chat {

class CardActionBar;

// An authored card workflow as the subject meets it, one card at a time, without a chat room:
// the card comes from the source (replaced in place by every card the source adds while the
// view lives), the answers go to the sink. A start card is submitted at once when the view is
// made. Every action runs through one runner bound to the view, which drops a failure (the card
// stays); actions are not throttled. On the card's buttons (options, the date button, actions)
// the arrow keys walk those buttons in reading order and stop at the first and the last; Tab
// leaves the card as usual. UI thread only.
class ScenarioCardView : public QWidget {
    Q_OBJECT
public:
    // Opens the date picker at `initial` between 2000-01-01 and 2100-01-01; none when cancelled.
    using DatePicker = std::function<QCoro::Task<std::optional<QDate>>(QWidget*, QDate initial)>;

    ScenarioCardView(std::shared_ptr<models::LocalCardMessageSource> source,
                     std::shared_ptr<models::LocalCardActionSink> sink, ShowType showType,
                     int theme, bool mobileFrame, DatePicker picker = {},
                     QWidget* parent = nullptr);
    ~ScenarioCardView() override;

    // Another session; the same source changes nothing.
    void setSource(std::shared_ptr<models::LocalCardMessageSource> source,
                   std::shared_ptr<models::LocalCardActionSink> sink);

    const models::LocalCardMessage& message() const { return _message; }
    const QStringList& selected() const { return _selected; }
    std::optional<double> sliderValue() const { return _sliderValue; }
    std::optional<QDate> pickedDate() const { return _pickedDate; }
    QString inputText() const;
    CardActionBar* actionBar() const { return _bar; }
    QWidget* content() const { return _content; }

    // The answer "继续" hands to the sink for the current card.
    models::LocalCardAction action() const;
    // What the controls do.
    void toggleOption(const QString& value, bool chosen);
    void setSliderValue(double value);
    void pickDate();
    void submit();
    void back();
    void reset();

    static QString dateText(QDate date);

private:
    void bind();
    void show(const models::LocalCardMessage& message);
    void synchronise();
    void rebuild();
    QWidget* contentOf();
    void run(QCoro::Task<> action, const QString& what);

    std::shared_ptr<models::LocalCardMessageSource> _source;
    std::shared_ptr<models::LocalCardActionSink> _sink;
    ShowType _showType;
    int _theme;
    bool _mobileFrame;
    DatePicker _picker;
    QMetaObject::Connection _subscription;
    models::LocalCardMessage _message;
    framework::TextEditingController* _text = nullptr;
    QStringList _selected;
    std::optional<double> _sliderValue;
    std::optional<QDate> _pickedDate;
    QWidget* _shell = nullptr;
    QWidget* _content = nullptr;
    CardActionBar* _bar = nullptr;
};

}  // namespace chat
