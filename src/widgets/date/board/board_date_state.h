#pragma once

#include <QDateTime>
#include <QObject>

namespace widgets {

// The picked value of a board picker; changed() only when a new value differs. UI thread only.
class BoardDateState : public QObject {
    Q_OBJECT
public:
    explicit BoardDateState(QDateTime value, QObject* parent = nullptr)
        : QObject(parent), _value(std::move(value)) {}

    const QDateTime& value() const { return _value; }
    void setValue(const QDateTime& value) {
        if (value == _value) return;
        _value = value;
        Q_EMIT changed(_value);
    }

Q_SIGNALS:
    void changed(const QDateTime& value);

private:
    QDateTime _value;
};

}  // namespace widgets
