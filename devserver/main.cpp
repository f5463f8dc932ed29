#include <QCommandLineParser>
#include <QCoreApplication>
#include <QTextStream>
#include <cstdio>

#include "devserver/dev_server.h"
#include "devserver/endpoints/harness_endpoints.h"
#include "devserver/endpoints/murn_endpoints.h"
#include "devserver/startup_banner.h"
#include "framework/core/logging.h"
#include "framework/platform/atomic_file.h"

// Runs the stand-in backend by hand. With --ready-file it writes "<http port> <gateway port>" to
// that file once both ports are bound, so a script can point the application at them.
int main(int argc, char** argv) {
    // Like the application's: no debug lines unless QT_LOGGING_RULES asks for them.
    framework::applyDefaultLoggingRules();
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    QCommandLineOption httpPort("http-port", "HTTP port (0: any free port).", "port", "0");
    QCommandLineOption gatewayPort("gateway-port", "Gateway port (0: any free port).", "port", "0");
    QCommandLineOption database("db", "SQLite file for the stand-in's state.", "path", ":memory:");
    QCommandLineOption readyFile("ready-file", "File that receives the bound ports.", "path");
    parser.addOptions({httpPort, gatewayPort, database, readyFile});
    parser.process(app);

    devserver::DevServerOptions options;
    options.databasePath = parser.value(database);
    options.settings = devserver::DevSettings::fromEnvironment();
    options.httpPort = parser.value(httpPort).toUShort();
    options.gatewayPort = parser.value(gatewayPort).toUShort();

    devserver::DevServer server(options);
    try {
        server.start();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }

    // The administration console's demo data; the tests seed what they need.
    devserver::seedHarnessConsole(server);
    devserver::seedHarnessDetail(server);
    // Files to browse by hand; the tests put their own.
    server.objectStore().seedBrowsableObjects(QStringLiteral("band"),
                                              options.settings.demoTenantCode);
    devserver::seedDemoMurns(server);
    devserver::seedDemoDreamRuns(server);

    QTextStream out(stdout);
    out << devserver::startupBanner(server);
    out.flush();

    // Written whole, so the script waiting for it never reads half a line.
    if (parser.isSet(readyFile)) {
        try {
            framework::writeFileAtomically(parser.value(readyFile),
                                           QByteArray::number(server.httpPort()) + " " +
                                               QByteArray::number(server.gatewayPort()) + "\n");
        } catch (const std::exception& e) {
            std::fprintf(stderr, "%s\n", e.what());
            return 1;
        }
    }
    return QCoreApplication::exec();
}
