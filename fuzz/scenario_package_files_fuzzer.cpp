// A scenario package's files as an archive may hold them: the input, cut at its first three NUL
// bytes, is SCENARIO.md, ui/layout.json, workflows/workflow.json and schemas/answer.json, written
// into a package folder. The definition reads its referenced files (a "ui" or "workflow" that
// names no readable JSON object stays what the front matter holds), and the output schema loader
// reads the schema its contract names. What is read copies and writes back.
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QList>
#include <QTemporaryDir>
#include <cstddef>
#include <cstdint>
#include <exception>

#include "fuzz_check.h"
#include "ignore_messages.h"
#include "json_copy_check.h"
#include "velmora/core/output/output_schema_registry.h"
#include "velmora/core/output/scenario_schema_loader.h"
#include "velmora/core/scenario/velmic_scenario.h"

namespace {

using framework::Json;

void writePackageFile(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    fuzzing::check(file.open(QIODevice::WriteOnly | QIODevice::Truncate), "a package file opens");
    fuzzing::check(file.write(bytes) == bytes.size(), "a package file is written");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    qInstallMessageHandler(fuzzing::ignoreMessages);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static QTemporaryDir root;
    fuzzing::check(root.isValid(), "a scratch folder");
    const QString package = root.filePath(QStringLiteral("pkg"));
    QDir(package).removeRecursively();
    const QList<QByteArray> parts =
        QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)).split('\0');
    const QStringList names = {QStringLiteral("SCENARIO.md"), QStringLiteral("ui/layout.json"),
                               QStringLiteral("workflows/workflow.json"),
                               QStringLiteral("schemas/answer.json")};
    for (qsizetype i = 0; i < names.size() && i < parts.size(); ++i)
        writePackageFile(package + u'/' + names[i], parts[i]);
    const QString location = package + QStringLiteral("/SCENARIO.md");

    try {
        const velmora::VelmicScenario scenario =
            velmora::VelmicScenario::fromMarkdown(location, QString::fromUtf8(parts.value(0)));
        if (scenario.ui) {
            fuzzing::check(scenario.ui->is_object(), "a read UI is an object");
            fuzzing::checkCopiesAndWrites(*scenario.ui);
        }
        if (scenario.workflow) {
            fuzzing::check(scenario.workflow->is_object(), "a read workflow is an object");
            fuzzing::checkCopiesAndWrites(*scenario.workflow);
        }
        fuzzing::checkCopiesAndWrites(scenario.toJson());
    } catch (const std::exception&) {
        // The definition's own refusals: no front matter, bad YAML, a mistyped key.
    }

    velmora::OutputSchemaRegistry registry;
    const velmora::ScenarioSchemaLoader loader(registry);
    for (const QString& id : {QStringLiteral("schemas/answer.json"), QStringLiteral("answer")}) {
        const velmora::OutputSchemaResolution found = loader.resolve(std::nullopt, package, id);
        if (found.schema) {
            fuzzing::check(found.schema->is_object(), "a schema is an object");
            fuzzing::checkCopiesAndWrites(*found.schema);
        } else {
            fuzzing::check(
                found.source != velmora::OutputSchemaSource::unavailable || found.error.has_value(),
                "an unavailable schema says why");
        }
    }
    return 0;
}
