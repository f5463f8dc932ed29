#pragma once

#include <QFrame>
#include <QList>
#include <QStringList>

class QHBoxLayout;
class QLineEdit;
class QScrollArea;

namespace framework {

// A line edit whose prefix area shows the tags, in order, as green pill chips with a remove
// icon. Enter adds the trimmed text as a tag and clears the edit, and goes no further (a form's
// Enter does not submit); with nothing typed, Enter adds nothing and passes on to the form. The
// same text may be added again. The prefix area takes at most 80 % of the window's width and
// scrolls sideways beyond it. UI thread.
class TagInputField : public QFrame {
    Q_OBJECT
public:
    explicit TagInputField(QStringList tags = {}, QWidget* parent = nullptr);

    const QStringList& tags() const { return _tags; }
    // Replaces the tags; emits tagsChanged when they differ.
    void setTags(QStringList tags);
    QLineEdit* lineEdit() const { return _edit; }
    // The chips' remove buttons, in tag order (tests press them).
    QList<QWidget*> removeButtons() const { return _removeButtons; }

Q_SIGNALS:
    void tagsChanged(const QStringList& tags);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    void addTyped();
    void removeAt(qsizetype index);
    void showChips();
    void fitPrefix();

    QStringList _tags;
    QScrollArea* _prefix;
    QHBoxLayout* _chips;
    QLineEdit* _edit;
    QList<QWidget*> _removeButtons;
};

}  // namespace framework
