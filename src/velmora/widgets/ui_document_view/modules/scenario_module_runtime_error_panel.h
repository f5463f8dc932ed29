#pragma once

#include <QString>
#include <QWidget>

class QPushButton;

namespace velmora {

// The error panel of the native module runtime and its module views: a centred box, at most
// 520 wide, with the title, the message, the selectable detail and a button that copies the
// three as three lines. UI thread.
class ScenarioModuleRuntimeErrorPanel : public QWidget {
    Q_OBJECT
public:
    ScenarioModuleRuntimeErrorPanel(QString title, QString message, QString detail,
                                    QWidget* parent = nullptr);

    const QString& title() const { return _title; }
    const QString& message() const { return _message; }
    const QString& detail() const { return _detail; }
    QPushButton* copyButton() const { return _copy; }

private:
    QString _title;
    QString _message;
    QString _detail;
    QPushButton* _copy;
};

}  // namespace velmora
