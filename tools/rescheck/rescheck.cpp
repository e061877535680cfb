// Checks the resource text files of the launcher at build time: every
// statement, id, name and text must read, and the names must agree with
// their kinds and each other (a failure prints "<file>:<line>: <reason>" and
// fails the build); every file a cursor or bitmap names must exist beside
// them. With --ids, writes the header of named ids, touching it only when
// its text changes, so a resource edit that renames nothing rebuilds
// nothing. Writes the stamp file given last on success.
#include "afx/res/resource_text.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdio>
#include <cstring>

namespace {

bool readInto(const QString& path, const QString& shown, Resources::ResourceSet& set, bool stringTable)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "%s: cannot be read\n", qPrintable(shown));
        return false;
    }
    try {
        if (stringTable)
            Resources::parseStringNames(file.readAll(), shown, set);
        else
            Resources::parse(file.readAll(), shown, set);
    } catch (const Resources::ResourceError& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return false;
    }
    return true;
}

bool writeIfChanged(const QString& path, const QByteArray& text)
{
    QFile old(path);
    if (old.open(QIODevice::ReadOnly) && old.readAll() == text)
        return true;
    old.close();
    QFile out(path);
    return out.open(QIODevice::WriteOnly) && out.write(text) == text.size();
}

} // namespace

int main(int argc, char** argv)
{
    QString idsHeader;
    std::vector<char*> args(argv, argv + argc);
    for (std::size_t i = 1; i + 1 < args.size(); ++i)
        if (std::strcmp(args[i], "--ids") == 0) {
            idsHeader = QString::fromLocal8Bit(args[i + 1]);
            args.erase(args.begin() + std::ptrdiff_t(i), args.begin() + std::ptrdiff_t(i) + 2);
            break;
        }
    if (args.size() < 4) {
        std::fprintf(stderr, "usage: celvane-rescheck <resources folder> <file.res>... [--ids <header>] <stamp>\n");
        return 2;
    }
    const QString root = QString::fromLocal8Bit(args[1]);
    const QString rootName = QFileInfo(root).fileName();
    Resources::ResourceSet set;
    QStringList sources;
    for (std::size_t i = 2; i + 1 < args.size(); ++i) {
        const QString path = QString::fromLocal8Bit(args[i]);
        sources << rootName + QLatin1Char('/') + QDir(root).relativeFilePath(path);
        if (!readInto(path, path, set, false))
            return 1;
    }
    for (const QString& table : set.stringFiles) {
        sources << rootName + QLatin1Char('/') + table;
        if (!readInto(root + QLatin1Char('/') + table, root + QLatin1Char('/') + table, set, true))
            return 1;
    }
    try {
        Resources::checkNames(set);
    } catch (const Resources::ResourceError& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    auto exists = [&](const QString& name) { return QFileInfo(root + QLatin1Char('/') + name).isFile(); };
    for (const auto& [id, cursor] : set.cursors)
        if (!exists(cursor.file)) {
            std::fprintf(stderr, "cursor %u: %s is missing\n", id, qPrintable(cursor.file));
            return 1;
        }
    for (const auto& [id, file] : set.bitmaps)
        if (!exists(file)) {
            std::fprintf(stderr, "bitmap %u: %s is missing\n", id, qPrintable(file));
            return 1;
        }
    if (!idsHeader.isEmpty() && !writeIfChanged(idsHeader, Resources::idHeader(set, sources))) {
        std::fprintf(stderr, "%s: cannot be written\n", qPrintable(idsHeader));
        return 1;
    }
    QFile stamp(QString::fromLocal8Bit(args.back()));
    return stamp.open(QIODevice::WriteOnly) ? 0 : 1;
}
