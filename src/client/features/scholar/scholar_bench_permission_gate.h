#pragma once

#include <QWidget>

#include "client/features/scholar/scholar_bench_page.h"

class QStackedWidget;

namespace client {

// The route "/scholar": the bench page while the account has the page "scholar" or its tenant
// is the test tenant of the "scholar_test_merchant" setting, otherwise the no-permission screen.
// Follows both at once; the page is built when access is granted and dropped when it ends.
// UI thread.
class ScholarBenchPermissionGate : public QWidget {
    Q_OBJECT

public:
    explicit ScholarBenchPermissionGate(ScholarBenchServices services, QWidget* parent = nullptr);

    bool isPermitted() const;
    // Null while access is refused.
    ScholarBenchPage* page() const { return _page; }
    QWidget* deniedView() const { return _denied; }

private:
    void update();
    QWidget* buildDeniedView();

    ScholarBenchServices _services;
    QStackedWidget* _stack;
    QWidget* _denied;
    ScholarBenchPage* _page = nullptr;
};

}  // namespace client
