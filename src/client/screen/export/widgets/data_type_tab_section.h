#pragma once

#include <QWidget>

class QLabel;
class QStackedWidget;
class QTabBar;

namespace client {

class ExportController;

// The four kinds of exportable data as tabs over their chip pages: questionnaires (blue),
// forms (green), device health data (purple) and clinical data (orange). Each page shows the
// selected and offered counts, "全选", one chip per item and the structure of the selected
// items' metadata. Refreshed from the controller by refresh(). UI thread.
class DataTypeTabSection : public QWidget {
    Q_OBJECT
public:
    enum Kind { quiz, form, device, clinical };

    explicit DataTypeTabSection(QWidget* parent = nullptr);
    void refresh(const ExportController& controller, bool enabled);
    QTabBar* tabs() const { return _tabs; }
    // The chip page of a kind, for tests.
    QWidget* page(Kind kind) const;

Q_SIGNALS:
    void toggled(Kind kind, qint64 id, bool selected);
    void selectAllRequested(Kind kind);

private:
    QTabBar* _tabs;
    QStackedWidget* _pages;
};

}  // namespace client
