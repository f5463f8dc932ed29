#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>

namespace framework {

// Carries the dialog it controls, so that its owner can close it; changed() tells listeners.
class BottomSheetController : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    QWidget* context() const { return _context; }
    void setContext(QWidget* context) { _context = context; }
    // Throws StateError while no dialog is set.
    QWidget* contextOrThrow() const;
    void notify() { Q_EMIT changed(); }

signals:
    void changed();

private:
    QPointer<QWidget> _context;
};

}  // namespace framework
