#pragma once

#include <QCoroTask>
#include <QDateTime>
#include <QString>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

#include "models/messages/question_messages.h"

namespace chat {

class CardActionBar;
class CardDateInput;
class ChatMgr;

// A date question (type 206): date and time (date type 1), a date (2) or a time of day (3). The
// value starts at the moment of creation, so "确认" without picking sends that moment. The first
// frame shows "您的选择: " and nothing; after it the value formatted for the date type ("yyyy-MM-dd
// HH:mm", "yyyy-MM-dd", "HH:mm"; any other type as date and time). Picking opens the picker of
// the type (none for an unknown type); a closed picker changes nothing, a picked value replaces
// the date and the hours and minutes (type 1), the whole moment (2) or the hours and minutes (3),
// keeping the seconds of the value. UI thread only.
class DatepickerCard : public QWidget {
    Q_OBJECT
public:
    using Submit = std::function<void(const QString& shownText, qint64 millis)>;
    // Opens the picker of a date type over `context` (current: the card's value); none when it
    // closed without a choice. Closing by a tap outside or a drag is off.
    using Picker = std::function<QCoro::Task<std::optional<QDateTime>>(
        QWidget* context, qint64 dateType, QDateTime current)>;

    // `mgr` sends "上一步".
    DatepickerCard(models::DatepickerMessage message, Submit onSubmit, std::shared_ptr<ChatMgr> mgr,
                   Picker picker = {}, QWidget* parent = nullptr);

    qint64 dateType() const { return _dateType; }
    QString format() const { return _format; }
    QString shownText() const { return _shownText; }
    qint64 millis() const { return _millis; }
    CardDateInput* dateInput() const { return _input; }
    CardActionBar* actionBar() const { return _bar; }

    // What the picker button does.
    void pick();
    // The board pickers of the date widgets.
    static Picker boardPicker();
    // The value after picking `picked` from `current` for a date type.
    static QDateTime merged(qint64 dateType, const QDateTime& current, const QDateTime& picked);
    static QString formatFor(qint64 dateType);

private:
    void showValue();

    models::DatepickerMessage _message;
    Submit _onSubmit;
    Picker _picker;
    qint64 _dateType = 1;
    QString _format = QStringLiteral("yyyy-MM-dd HH:mm");
    QString _shownText;
    qint64 _millis = 0;
    CardDateInput* _input = nullptr;
    CardActionBar* _bar = nullptr;
};

}  // namespace chat
