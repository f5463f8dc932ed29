#pragma once

#include <QJSEngine>
#include <QJSValue>
#include <QString>
#include <memory>

namespace widgets {

// What MathJax made of one source: the SVG text and the ex-height as a fraction of the em, or
// the TeX error of a source that does not parse.
struct MathJaxOutput {
    QString svg;
    double exHeight = 0;
    QString error;  // empty when typeset
};

// The MathJax bundle running in a JavaScript engine. Created, used and destroyed on one thread
// (the formula worker); nothing here is thread-safe.
class MathJaxEngine {
public:
    // The engine with the bundle at `bundlePath` (a file or a resource) loaded, or null with
    // `error` set when it cannot be read, fails to run or defines no typesetTex.
    static std::unique_ptr<MathJaxEngine> load(const QString& bundlePath, QString& error);

    // `source` in display style at `em` pixels.
    MathJaxOutput typeset(const QString& source, double em);

private:
    MathJaxEngine() = default;

    QJSEngine _engine;
    QJSValue _typesetTex;
};

}  // namespace widgets
