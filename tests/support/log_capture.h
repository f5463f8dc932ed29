#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>

namespace testing_support {

// Every console line written while it exists.
class LogCapture {
public:
    LogCapture() {
        _current = this;
        _previous = qInstallMessageHandler(&LogCapture::handle);
    }
    ~LogCapture() {
        qInstallMessageHandler(_previous);
        _current = nullptr;
    }
    const QStringList& lines() const { return _lines; }
    bool contains(const QString& text) const {
        for (const QString& line : _lines) {
            if (line.contains(text)) return true;
        }
        return false;
    }

private:
    static void handle(QtMsgType, const QMessageLogContext&, const QString& message) {
        if (_current) _current->_lines.append(message);
    }
    static inline LogCapture* _current = nullptr;
    QtMessageHandler _previous = nullptr;
    QStringList _lines;
};

}  // namespace testing_support
