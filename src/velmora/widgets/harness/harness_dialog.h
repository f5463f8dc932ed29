#pragma once

#include <QCoroTask>
#include <exception>
#include <optional>

#include "framework/widgets/dialogs.h"

class QColor;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QVBoxLayout;

namespace framework {
class ElidedLabel;
}

namespace velmora {

// The frame of the harness screens' dialogs: a title, a content column of a fixed width and the
// buttons "取消" (rejects; Esc too) and a default apply button (Enter). With an opener it is a
// modal layer of the opener's window, above what that window shows (the kit dialog's barrier:
// the focus stays inside and goes back when it closes); a press beside its box leaves it open.
// Shown with open(), never exec(); run() completes when it closes and reports whether it was
// applied. The opener's destruction closes it. UI thread.
class HarnessDialog : public framework::CommonAlertDialog {
    Q_OBJECT
public:
    HarnessDialog(QWidget* opener, const QString& title, int contentWidth,
                  const QString& applyText);

    QVBoxLayout* content() const { return _content; }
    QPushButton* applyButton() const { return _apply; }
    QPushButton* cancelButton() const { return _cancel; }
    // Places a further control among the buttons, before the apply button.
    void insertButton(QWidget* control);

    // Opens the dialog and completes when it closes: true when applied. A dialog whose opener
    // went meanwhile answers false. The dialog is deleted after it closed.
    static QCoro::Task<bool> run(QWidget* opener, HarnessDialog* dialog);

protected:
    void mousePressEvent(QMouseEvent* event) override;

private:
    QVBoxLayout* _content;
    QHBoxLayout* _buttons;
    QPushButton* _cancel;
    QPushButton* _apply;
};

// A plain-text label of the harness screens, in `colour` when it is valid; the wrapped one breaks
// its lines, the elided one cuts pasted text of any length to its width after `maxLines` lines.
// The colour is set by framework::setTextColour, so it holds under the application's style sheet
// and inside list rows alike.
QLabel* harnessLabel(const QString& text, QWidget* parent, const QColor& colour);
QLabel* harnessLabel(const QString& text, QWidget* parent);
QLabel* harnessWrappedLabel(const QString& text, QWidget* parent, const QColor& colour);
QLabel* harnessWrappedLabel(const QString& text, QWidget* parent);
framework::ElidedLabel* harnessElidedLabel(const QString& text, int maxLines, QWidget* parent,
                                           const QColor& colour = {});
// One line at its text's width beside other controls of a row, cut with an ellipsis only when the
// row runs short.
framework::ElidedLabel* harnessElidedLine(const QString& text, QWidget* parent,
                                          const QColor& colour = {});

// Gives a harness editing field (a line or a text block) its box: 1 px in the theme's outline
// colour, 4 px round, in the focus ring colour while it has the focus. Without it the
// application's style sheet leaves the outline to the style, which draws it invisibly until the
// field is focused. UI thread.
void harnessFieldBox(QWidget* field);

// A record's text, "-" when it is missing or empty.
QString harnessFieldText(const std::optional<QString>& text);
// A release status's colour: 1 blue, 2 green, 4 purple, anything else grey.
QColor harnessReleaseStatusColour(std::optional<qint64> status);

// The user-facing text of a failure of the harness screens (a request failure's message).
QString harnessFailureText(const std::exception& error);

}  // namespace velmora
