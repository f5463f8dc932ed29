#pragma once

#include <QObject>
#include <QString>

namespace chat {

// The recognised text of the current utterance that the card conversation shows. One per card
// view; UI thread only.
class AsrStreamController : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString text READ text NOTIFY textChanged)
    Q_PROPERTY(QString recent READ recent NOTIFY textChanged)
public:
    explicit AsrStreamController(QObject* parent = nullptr) : QObject(parent) {}

    QString text() const { return _text; }
    QString recent() const { return _recent; }
    // `content` is the whole text so far, the temporary part included; notifies on a change.
    void update(const QString& recent, const QString& content);

Q_SIGNALS:
    void textChanged();

private:
    QString _text;
    QString _recent;
};

}  // namespace chat
