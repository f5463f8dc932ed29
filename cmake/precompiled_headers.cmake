# One precompiled header for product code, built with `framework` and reused by every target
# above it, and one for tests, built with `test_support` and reused by the test executables.
# A header per target costs about what it saves in that target, so there are only these two.
# The lists name the external headers most sources include; a project header here would
# rebuild everything whenever it changes.
set(WORKSTATION_PRODUCT_PCH
    <algorithm> <chrono> <functional> <memory> <optional> <stdexcept> <string> <utility>
    <vector>
    <QByteArray> <QColor> <QHash> <QList> <QLoggingCategory> <QObject> <QPainter>
    <QPointer> <QString> <QStringList> <QTimer> <QUrl> <QVariant>
    <QHBoxLayout> <QLabel> <QPushButton> <QVBoxLayout> <QWidget>
    <QCoroTask>
    <nlohmann/json.hpp>)

set(WORKSTATION_TEST_PCH
    ${WORKSTATION_PRODUCT_PCH}
    <gtest/gtest.h>
    <QApplication> <QDir> <QFile> <QLineEdit> <QSignalSpy> <QTemporaryDir> <QTest>)

