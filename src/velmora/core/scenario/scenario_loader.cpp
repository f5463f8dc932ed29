#include "velmora/core/scenario/scenario_loader.h"

#include <QFileInfo>

#include "framework/core/errors.h"
#include "velmora/core/scenario/scenario_logging.h"
#include "velmora/core/utils/file_walk.h"
#include "velmora/core/vfs/utf8_file_reader.h"

namespace velmora {

QCoro::Task<QList<VelmicScenario>> ScenarioLoader::loadFromDirectory(QString directory) const {
    co_return readDirectory(directory);
}

QCoro::Task<std::optional<VelmicScenario>> ScenarioLoader::loadFromFile(QString path) const {
    co_return readFile(path);
}

QList<VelmicScenario> ScenarioLoader::readDirectory(const QString& directory,
                                                    QStringList* failures) {
    QStringList files;
    try {
        files = filesBelow(directory, {.skipDotNames = true});
    } catch (const std::exception& e) {
        throw framework::IoError(QStringLiteral("Failed to load scenarios from directory: ") +
                                 QString::fromUtf8(e.what()));
    }
    QList<VelmicScenario> scenarios;
    for (const QString& path : files) {
        if (QFileInfo(path).fileName().toUpper() != QLatin1String("SCENARIO.MD")) continue;
        try {
            if (auto scenario = readFile(path)) scenarios.append(std::move(*scenario));
        } catch (const std::exception& e) {
            qCWarning(lcVelmoraScenario).noquote()
                << QStringLiteral("Failed to load scenario file ") + path + QStringLiteral(": ") +
                       QString::fromUtf8(e.what());
            if (failures) failures->append(QString::fromUtf8(e.what()));
        }
    }
    return scenarios;
}

std::optional<VelmicScenario> ScenarioLoader::readFile(const QString& path) {
    if (!QFileInfo(path).isFile()) return std::nullopt;
    try {
        const QString text = requireUtf8File(path);
        if (text.trimmed().isEmpty()) return std::nullopt;
        return VelmicScenario::fromFile(path, text);
    } catch (const std::exception& e) {
        throw framework::IoError(QStringLiteral("Failed to load scenario file ") + path +
                                 QStringLiteral(": ") + QString::fromUtf8(e.what()));
    }
}

}  // namespace velmora
