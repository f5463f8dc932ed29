#pragma once

#include <QObject>
#include <QString>

namespace framework {

// The text of an input, shared between the input and its owner.
class TextEditingController : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged)
public:
    explicit TextEditingController(QString text = {}, QObject* parent = nullptr)
        : QObject(parent), _text(std::move(text)) {}

    QString text() const { return _text; }
    void setText(const QString& text) {
        if (text == _text) return;
        _text = text;
        Q_EMIT textChanged(_text);
    }
    void clear() { setText({}); }

signals:
    void textChanged(const QString& text);

private:
    QString _text;
};

}  // namespace framework
