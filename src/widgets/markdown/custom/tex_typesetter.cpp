#include "widgets/markdown/custom/tex_typesetter.h"

#include <QCoreApplication>
#include <QPointer>
#include <QSvgRenderer>
#include <QThread>

#include "widgets/markdown/custom/custom_logging.h"
#include "widgets/markdown/custom/mathjax_engine.h"

namespace widgets {

namespace {

// Enough for the formulas of many long answers; each holds a parsed picture of a few KB.
constexpr int kCachedFormulas = 4000;

std::shared_ptr<const TypesetFormula> noEngineFormula() {
    static const auto formula = std::make_shared<const TypesetFormula>();
    return formula;
}

}  // namespace

QString TexTypesetter::defaultBundlePath() { return QStringLiteral(":/mathjax/mathjax.js"); }

TexTypesetter::TexTypesetter(QString bundlePath, QObject* parent)
    : QObject(parent),
      _bundlePath(std::move(bundlePath)),
      _cache(kCachedFormulas),
      _worker(QStringLiteral("formula typesetter")) {}

TexTypesetter::~TexTypesetter() {
    _worker.stop([this] { _engine.reset(); });
}

TexTypesetter& TexTypesetter::instance() {
    static QPointer<TexTypesetter> shared;
    if (!shared) shared = new TexTypesetter(defaultBundlePath(), QCoreApplication::instance());
    return *shared;
}

std::shared_ptr<const TypesetFormula> TexTypesetter::formula(const TexRequest& request) {
    if (_noEngine) return noEngineFormula();
    if (const auto* cached = _cache.object(request)) return *cached;
    if (_pending.contains(request)) return nullptr;
    _pending.insert(request);
    QThread* resultThread = thread();
    _worker.run(
        this, [this, request, resultThread] { return typesetOnWorker(request, resultThread); },
        [this, request](TypesetFormula formula) { deliver(request, std::move(formula)); });
    return nullptr;
}

TypesetFormula TexTypesetter::typesetOnWorker(const TexRequest& request, QThread* resultThread) {
    if (!std::exchange(_loadTried, true)) {
        QString error;
        _engine = MathJaxEngine::load(_bundlePath, error);
        if (!_engine)
            qCWarning(lcMarkdownCustom).noquote()
                << "formulas show their TeX source: the typesetter cannot load:" << error;
    }
    if (!_engine) return {};
    const MathJaxOutput output = _engine->typeset(request.typesetSource(), request.fontSize);
    if (!output.error.isEmpty())
        return {.status = TypesetFormula::Status::Unparsable, .error = output.error};
    TypesetFormula formula = typesetFormulaFromSvg(output.svg, output.exHeight, request);
    if (formula.picture) formula.picture->moveToThread(resultThread);
    for (const TypesetFormula::ClippedPart& part : formula.clippedParts)
        part.picture->moveToThread(resultThread);
    return formula;
}

void TexTypesetter::deliver(const TexRequest& request, TypesetFormula formula) {
    _pending.remove(request);
    if (formula.status == TypesetFormula::Status::NoEngine) {
        _noEngine = true;
    } else {
        _cache.insert(request, new std::shared_ptr<const TypesetFormula>(
                                   std::make_shared<const TypesetFormula>(std::move(formula))));
    }
    Q_EMIT formulaReady(request);
}

}  // namespace widgets
