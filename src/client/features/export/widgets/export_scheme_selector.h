#pragma once

#include <QWidget>

#include "client/features/export/widgets/animated_tile.h"
#include "models/export/export_config.h"

class QLabel;

namespace client {

class ExportStore;

// One scheme of the selector: title, subtitle, the reason badge when unavailable and the
// check circle; chosen is the emphasised look (purple). UI thread.
class SchemeOption : public AnimatedTile {
    Q_OBJECT
public:
    SchemeOption(const QString& title, QWidget* parent = nullptr);
    void present(bool chosen, bool available, const QString& subtitle, const QString& reason);
    QLabel* title() const { return _title; }
    QLabel* subtitle() const { return _subtitle; }
    QLabel* badge() const { return _badge; }
    bool isAvailable() const { return _available; }

protected:
    void applyLook(double t) override;

private:
    QLabel* _title;
    QLabel* _subtitle;
    QLabel* _badge;
    QLabel* _check;
    bool _available = false;
};

// "导出方案": one option per scheme ("个人时序宽表", "小组多Sheet", "小组横向快照"). With n
// selected subjects only the time series is available for n = 1, only the two group schemes
// for n ≥ 2, none for n = 0; an unavailable option shows why. The store's scheme is drawn as
// chosen, also when unavailable. A tap on an available option while the store is not
// exporting calls updateScheme. Follows the store's configuration and export state. UI thread.
class ExportSchemeSelector : public QWidget {
    Q_OBJECT
public:
    ExportSchemeSelector(ExportStore& store, QWidget* parent = nullptr);
    void setSubjectCount(int count);
    SchemeOption* option(models::ExportScheme scheme) const { return _options[int(scheme)]; }

    // The badge of an unavailable option; empty when the option is available.
    static QString getSchemeDisableReason(models::ExportScheme scheme, int subjectCount);
    static bool isAvailable(models::ExportScheme scheme, int subjectCount);

private:
    void showStore();

    ExportStore& _store;
    SchemeOption* _options[3];
    int _subjects = 0;
};

}  // namespace client
