#pragma once

#include <QObject>
#include <QString>

namespace framework {

// A range of character positions [start, end); -1 on either side means "none".
struct TextRange {
    int start = -1;
    int end = -1;

    bool isValid() const { return start >= 0 && end >= 0; }
    bool isCollapsed() const { return start == end; }
    bool operator==(const TextRange&) const = default;
};

// The text of an input, shared between the input and its owner, with the input's selection and
// composing range. The composing range is where the input method's pre-edit text stands: it
// starts at the caret and is as long as the pre-edit text, which becomes part of the text only
// when the input method commits it. Setting the text alone drops the selection and the
// composing range, since their positions no longer refer to it.
class TextEditingController : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged)
public:
    explicit TextEditingController(QString text = {}, QObject* parent = nullptr)
        : QObject(parent), _text(std::move(text)) {}

    QString text() const { return _text; }
    TextRange selection() const { return _selection; }
    TextRange composing() const { return _composing; }

    void setText(const QString& text) { setValue(text, {}, {}); }
    void setSelection(TextRange selection) { setValue(_text, selection, _composing); }
    void setComposing(TextRange composing) { setValue(_text, _selection, composing); }
    // Replaces all three at once, with one notification of each part that changed.
    void setValue(const QString& text, TextRange selection, TextRange composing) {
        const bool textDiffers = text != _text;
        const bool rangesDiffer = selection != _selection || composing != _composing;
        if (!textDiffers && !rangesDiffer) return;
        _text = text;
        _selection = selection;
        _composing = composing;
        if (textDiffers) Q_EMIT textChanged(_text);
        Q_EMIT valueChanged();
    }
    void clear() { setText({}); }

Q_SIGNALS:
    void textChanged(const QString& text);
    // The text, the selection or the composing range changed.
    void valueChanged();

private:
    QString _text;
    TextRange _selection;
    TextRange _composing;
};

}  // namespace framework
