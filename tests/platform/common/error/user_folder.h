// A per-user folder of its own for a test, so the failure log it writes can
// be read back.
#pragma once

#include "common/error/result.h"

#include <QFile>
#include <QTemporaryDir>

#include <cstdlib>
#include <string>

namespace Kestrova {

// Points the per-user folder at a temporary one for the life of a test.
class UserFolder {
public:
    UserFolder()
    {
        const char* old = std::getenv("XDG_DATA_HOME");
        if (old)
            saved_ = old;
        had_ = old != nullptr;
        setenv("XDG_DATA_HOME", dir_.path().toLocal8Bit().constData(), 1);
    }
    ~UserFolder()
    {
        if (had_)
            setenv("XDG_DATA_HOME", saved_.c_str(), 1);
        else
            unsetenv("XDG_DATA_HOME");
    }
    QString log() const { return FailureLogPath(); }
    QByteArray logText() const
    {
        QFile f(log());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

private:
    QTemporaryDir dir_;
    std::string saved_;
    bool had_ = false;
};

} // namespace Kestrova
