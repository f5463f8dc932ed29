#pragma once

#include <QCache>
#include <QObject>
#include <QSet>
#include <QString>
#include <memory>

#include "framework/platform/worker_thread.h"
#include "widgets/markdown/custom/typeset_formula.h"

class QThread;

namespace widgets {

class MathJaxEngine;

// Typesets TeX with MathJax on a worker thread of its own, which loads the engine at the first
// formula; the UI thread only asks and is told. Finished formulas are cached per request
// (source, size, colour, weight). An engine that cannot load is reported by one warning, and
// every formula then shows its source. UI thread only, apart from its worker.
class TexTypesetter : public QObject {
    Q_OBJECT

public:
    // The bundle the build embeds.
    static QString defaultBundlePath();

    explicit TexTypesetter(QString bundlePath = defaultBundlePath(), QObject* parent = nullptr);
    ~TexTypesetter() override;

    // The one typesetter of the application, created at the first call and destroyed with it.
    static TexTypesetter& instance();

    // The finished formula, or null while it is being typeset: the first call for a request
    // starts the work, and formulaReady tells when it is done.
    std::shared_ptr<const TypesetFormula> formula(const TexRequest& request);

Q_SIGNALS:
    void formulaReady(const widgets::TexRequest& request);

private:
    TypesetFormula typesetOnWorker(const TexRequest& request, QThread* resultThread);
    void deliver(const TexRequest& request, TypesetFormula formula);

    const QString _bundlePath;
    QCache<TexRequest, std::shared_ptr<const TypesetFormula>> _cache;
    QSet<TexRequest> _pending;
    bool _noEngine = false;

    // Worker thread only.
    std::unique_ptr<MathJaxEngine> _engine;
    bool _loadTried = false;

    framework::WorkerThread _worker;  // last, so that it stops before the rest goes
};

}  // namespace widgets
