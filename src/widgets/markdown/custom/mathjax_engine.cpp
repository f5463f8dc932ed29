#include "widgets/markdown/custom/mathjax_engine.h"

#include <QFile>
#include <QLoggingCategory>

namespace widgets {

namespace {

// The JavaScript compiler warns about every function that names a later declaration, which the
// minified bundle does hundreds of times; those warnings say nothing about the formulas.
QLoggingCategory::CategoryFilter previousLogFilter = nullptr;

void quietScriptCompiler(QLoggingCategory* category) {
    if (previousLogFilter) previousLogFilter(category);
    if (qstrcmp(category->categoryName(), "qt.qml.compiler") == 0)
        category->setEnabled(QtWarningMsg, false);
}

void installQuietScriptCompiler() {
    static const bool installed = [] {
        previousLogFilter = QLoggingCategory::installFilter(&quietScriptCompiler);
        return true;
    }();
    Q_UNUSED(installed);
}

}  // namespace

std::unique_ptr<MathJaxEngine> MathJaxEngine::load(const QString& bundlePath, QString& error) {
    QFile file(bundlePath);
    if (!file.open(QIODevice::ReadOnly)) {
        error = QStringLiteral("cannot read %1: %2").arg(bundlePath, file.errorString());
        return nullptr;
    }
    const QString script = QString::fromUtf8(file.readAll());
    installQuietScriptCompiler();
    std::unique_ptr<MathJaxEngine> engine(new MathJaxEngine);
    QJSValue global = engine->_engine.globalObject();
    // The bundle registers itself on globalThis, which this engine does not define.
    global.setProperty(QStringLiteral("globalThis"), global);
    const QJSValue result = engine->_engine.evaluate(script, bundlePath);
    if (result.isError()) {
        error = QStringLiteral("%1 fails to run: %2").arg(bundlePath, result.toString());
        return nullptr;
    }
    engine->_typesetTex = global.property(QStringLiteral("typesetTex"));
    if (!engine->_typesetTex.isCallable()) {
        error = QStringLiteral("%1 defines no typesetTex").arg(bundlePath);
        return nullptr;
    }
    return engine;
}

MathJaxOutput MathJaxEngine::typeset(const QString& source, double em) {
    const QJSValue answer = _typesetTex.call({QJSValue(source), QJSValue(em)});
    MathJaxOutput out;
    if (answer.isError()) {
        out.error = answer.toString();
    } else if (const QJSValue message = answer.property(QStringLiteral("error"));
               !message.isUndefined()) {
        out.error = message.toString();
    } else {
        out.svg = answer.property(QStringLiteral("svg")).toString();
        out.exHeight = answer.property(QStringLiteral("exHeight")).toNumber();
        if (out.svg.isEmpty() || !(out.exHeight > 0)) out.error = QStringLiteral("no picture");
    }
    return out;
}

}  // namespace widgets
