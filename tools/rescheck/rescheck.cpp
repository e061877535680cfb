// Checks the resource text files of the launcher at build time: every
// statement, id and text must read (a failure prints "<file>:<line>:
// <reason>" and fails the build), and every file a cursor or bitmap names
// must exist beside them. Writes the stamp file given last on success.
#include "afx/res/resource_text.h"

#include <QFile>
#include <QFileInfo>

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc < 4) {
        std::fprintf(stderr, "usage: celvane-rescheck <resources folder> <file.res>... <stamp>\n");
        return 2;
    }
    const QString root = QString::fromLocal8Bit(argv[1]);
    Resources::ResourceSet set;
    for (int i = 2; i < argc - 1; ++i) {
        const QString path = QString::fromLocal8Bit(argv[i]);
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            std::fprintf(stderr, "%s: cannot be read\n", argv[i]);
            return 1;
        }
        try {
            Resources::parse(file.readAll(), path, set);
        } catch (const Resources::ResourceError& e) {
            std::fprintf(stderr, "%s\n", e.what());
            return 1;
        }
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
    QFile stamp(QString::fromLocal8Bit(argv[argc - 1]));
    return stamp.open(QIODevice::WriteOnly) ? 0 : 1;
}
