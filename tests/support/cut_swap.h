// Two cut folders of one layout side by side, the user's open cut and
// another, and the swap of the open cut's folder itself for a link to the
// other (renameat2 RENAME_EXCHANGE, one step) when the file module's check
// before a change first runs (OS::testHooks::beforeChange). The other
// folder's files are hashed with their modes before, so that a test can
// tell that nothing there changed, not even a file added.
#pragma once

#include "os/file/file_access.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QTemporaryDir>

#include <fcntl.h>
#include <stdio.h>

#include <map>
#include <mutex>
#include <string>

namespace Kestrova::Test {

class CutSwap {
public:
    CutSwap()
    {
        QDir().mkpath(cut());
        QDir().mkpath(other());
    }
    ~CutSwap() { OS::testHooks::beforeChange = nullptr; }
    CutSwap(const CutSwap&) = delete;
    CutSwap& operator=(const CutSwap&) = delete;

    QString root() const { return dir_.path(); }
    // The open cut's name, and the other cut of the same layout.
    QString cut() const { return dir_.filePath(QStringLiteral("cut")); }
    QString other() const { return dir_.filePath(QStringLiteral("other")); }
    // Where the open cut's folder is once swapped.
    QString moved() const { return dir_.filePath(QStringLiteral("cut.swapped")); }

    // The file, with bytes, in both cuts (the same relative path).
    void addToBoth(const QString& relative, const QByteArray& bytes) const
    {
        for (const QString& base : {cut(), other()}) {
            const QString file = base + u'/' + relative;
            QDir().mkpath(QFileInfo(file).path());
            QFile f(file);
            f.open(QIODevice::WriteOnly);
            f.write(bytes);
        }
    }

    // The other cut's files as they are now: their paths, modes and bytes.
    void hashOther() { before_ = hashes(); }
    bool otherUnchanged() const { return hashes() == before_; }
    // The other cut's listing, for a failure's message.
    std::string otherListing() const
    {
        std::string text;
        for (const auto& [path, hash] : hashes())
            text += path + " " + hash + "\n";
        return text;
    }

    // From now on the first check before a change swaps the open cut's
    // folder for a link to the other cut. A check on another thread (the
    // cut's thumbnail workers write its cache) waits until the swap is
    // done, so that no change passes its check halfway through it.
    void swapAtFirstChange()
    {
        hashOther();
        OS::testHooks::beforeChange = [this](const std::string&) {
            const std::lock_guard<std::mutex> lock(swapping_);
            if (!swapped_)
                swapNow();
        };
    }
    void swapNow()
    {
        swapped_ = true;
        QFile::link(other(), moved());
        // The link takes the cut's name and the cut the link's, at once.
        ::renameat2(AT_FDCWD, QFile::encodeName(cut()).constData(), AT_FDCWD, QFile::encodeName(moved()).constData(),
                    RENAME_EXCHANGE);
    }
    bool swapped() const { return swapped_; }

private:
    std::map<std::string, std::string> hashes() const
    {
        std::map<std::string, std::string> all;
        QDirIterator it(other(), QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            const QFileInfo info(path);
            QByteArray bytes;
            QFile f(path);
            if (info.isFile() && f.open(QIODevice::ReadOnly))
                bytes = f.readAll();
            all[QDir(other()).relativeFilePath(path).toStdString()] =
                QString::number(int(info.permissions()), 16).toStdString() + " " +
                QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex().toStdString();
        }
        return all;
    }

    QTemporaryDir dir_;
    std::map<std::string, std::string> before_;
    bool swapped_ = false;
    std::mutex swapping_;
};

} // namespace Kestrova::Test
