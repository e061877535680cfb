// Draws the toolbar image strips of the icon bundles. For every toolbar of
// the resource texts and every icon size it renders one image per button
// (separators take none) from the theme's SVG file that the command table
// names, side by side: the normal strip "<toolbar>.png" and the disabled
// strip "<disabled number>.png" (the toolbar + 4096 unless the table says
// otherwise), with the theme's notice, and writes one resource collection
// file "icon<size>.qrc" per size for rcc. Run by the build when the table,
// the resource texts or this tool change.
//
//   celvane-icons <resources folder> <table> <theme folder> <out folder> <size>...
#include "afx/res/resource_text.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <QTextStream>

#include <cstdio>
#include <map>
#include <optional>
#include <set>

namespace {

struct Table {
    QString fallback;
    std::map<unsigned, QString> icons;
    std::map<unsigned, unsigned> disabled;
    // Commands whose picture carries a colour key band (see keyBand).
    std::set<unsigned> colorKeys;
};

std::optional<Table> readTable(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        std::fprintf(stderr, "%s: cannot be read\n", qPrintable(path));
        return std::nullopt;
    }
    Table table;
    int number = 0;
    QTextStream in(&file);
    while (!in.atEnd()) {
        ++number;
        const QString line = in.readLine().trimmed();
        if (line.isEmpty() || line.startsWith(u'#'))
            continue;
        const QStringList words = line.split(u' ', Qt::SkipEmptyParts);
        bool ok = false, ok2 = false;
        if (words.size() == 2 && words[0] == QLatin1String("default")) {
            table.fallback = words[1];
        } else if (words.size() == 3 && words[0] == QLatin1String("disabled")) {
            table.disabled[words[1].toUInt(&ok)] = words[2].toUInt(&ok2);
            ok = ok && ok2;
        } else if (words.size() == 2 && words[0] == QLatin1String("colorkey")) {
            table.colorKeys.insert(words[1].toUInt(&ok));
        } else if (words.size() == 2) {
            table.icons[words[0].toUInt(&ok)] = words[1];
        }
        if (!ok && !(words.size() == 2 && words[0] == QLatin1String("default"))) {
            std::fprintf(stderr, "%s:%d: not a table line\n", qPrintable(path), number);
            return std::nullopt;
        }
    }
    if (table.fallback.isEmpty()) {
        std::fprintf(stderr, "%s: no default icon\n", qPrintable(path));
        return std::nullopt;
    }
    return table;
}

// The theme's file of an icon for a size: the smallest drawn size at least
// as large (sharpest when scaled down), else the largest; actions first.
QString iconFile(const QString& theme, const QString& name, int size)
{
    static const char* const categories[] = {"actions", "places", "status", "apps", "devices", "mimetypes"};
    static const int drawn[] = {16, 22, 32, 48, 64};
    for (const char* category : categories) {
        QString best;
        for (int s : drawn) {
            const QString path = QStringLiteral("%1/%2/%3/%4.svg").arg(theme, QLatin1String(category)).arg(s).arg(name);
            if (!QFileInfo::exists(path))
                continue;
            best = path;
            if (s >= size)
                break;
        }
        if (!best.isEmpty())
            return best;
    }
    return QString();
}

QImage render(const QString& file, int size)
{
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QSvgRenderer svg(file);
    if (!svg.isValid())
        return QImage();
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    svg.render(&painter, QRectF(0, 0, size, size));
    painter.end();
    return image.convertToFormat(QImage::Format_ARGB32);
}

// The disabled look: each pixel's grey level lifted towards a light grey,
// at a third of its opacity.
QImage disabledOf(const QImage& normal)
{
    QImage out = normal.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < out.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x) {
            const QRgb p = row[x];
            const int grey = (qRed(p) * 11 + qGreen(p) * 16 + qBlue(p) * 5) / 32;
            const int lifted = 128 + grey / 2;
            row[x] = qRgba(lifted, lifted, lifted, qAlpha(p) / 3);
        }
    }
    return out;
}

// The colour-select buttons are recoloured where their picture is an opaque
// red whose blue and green are equal: a band over the lowest quarter, under
// the icon, that the bar paints with the colour it stands for.
void keyBand(QImage& image)
{
    const int size = image.height();
    const int top = size - std::max(2, size / 4);
    QImage band(image.size(), QImage::Format_ARGB32);
    band.fill(Qt::transparent);
    QPainter painter(&band);
    painter.fillRect(QRect(1, top, size - 2, size - top), QColor(255, 0, 0));
    painter.drawImage(QRect(0, 0, size, top), image.scaled(top, top, Qt::KeepAspectRatio, Qt::SmoothTransformation),
                      QRect(0, 0, top, top));
    painter.end();
    image = band;
}

bool writePng(const QImage& image, const QString& path)
{
    if (image.save(path, "PNG"))
        return true;
    std::fprintf(stderr, "%s: cannot be written\n", qPrintable(path));
    return false;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 6) {
        std::fprintf(stderr, "usage: celvane-icons <resources folder> <table> <theme folder> <out folder> <size>...\n");
        return 2;
    }
    QGuiApplication app(argc, argv);
    const QString resources = QString::fromLocal8Bit(argv[1]);
    const QString theme = QString::fromLocal8Bit(argv[3]);
    const QString out = QString::fromLocal8Bit(argv[4]);
    const std::optional<Table> table = readTable(QString::fromLocal8Bit(argv[2]));
    if (!table)
        return 1;

    Resources::ResourceSet set;
    for (const QFileInfo& info : QDir(resources + QStringLiteral("/ui")).entryInfoList({QStringLiteral("*.res")})) {
        QFile file(info.filePath());
        if (!file.open(QIODevice::ReadOnly)) {
            std::fprintf(stderr, "%s: cannot be read\n", qPrintable(info.filePath()));
            return 1;
        }
        try {
            Resources::parse(file.readAll(), info.filePath(), set);
        } catch (const Resources::ResourceError& e) {
            std::fprintf(stderr, "%s\n", e.what());
            return 1;
        }
    }

    const QString notice = resources + QStringLiteral("/icons/NOTICE.txt");
    for (int a = 5; a < argc; ++a) {
        bool ok = false;
        const int size = QString::fromLocal8Bit(argv[a]).toInt(&ok);
        if (!ok || size < 8 || size > 256) {
            std::fprintf(stderr, "%s: not an icon size\n", argv[a]);
            return 2;
        }
        const QString folder = QStringLiteral("%1/%2").arg(out).arg(size);
        QDir().mkpath(folder);
        QStringList entries;
        // One rendering per command and size, shared by every bar.
        std::map<unsigned, QImage> drawnImages;
        for (const auto& [id, bar] : set.toolbars) {
            std::vector<unsigned> commands;
            for (unsigned command : bar.buttons)
                if (command != 0)
                    commands.push_back(command);
            // A bar without buttons still has its strips: one empty image.
            const int count = std::max<int>(1, int(commands.size()));
            QImage normal(size * count, size, QImage::Format_ARGB32);
            normal.fill(Qt::transparent);
            QPainter painter(&normal);
            painter.setCompositionMode(QPainter::CompositionMode_Source);
            for (std::size_t i = 0; i < commands.size(); ++i) {
                QImage& one = drawnImages[commands[i]];
                if (one.isNull()) {
                    const auto named = table->icons.find(commands[i]);
                    const QString name = named == table->icons.end() ? table->fallback : named->second;
                    QString file = iconFile(theme, name, size);
                    if (file.isEmpty())
                        file = iconFile(theme, table->fallback, size);
                    one = file.isEmpty() ? QImage() : render(file, size);
                    if (one.isNull()) {
                        std::fprintf(stderr, "icon %s for command %u: no drawable file in %s\n", qPrintable(name),
                                     commands[i], qPrintable(theme));
                        return 1;
                    }
                    if (table->colorKeys.contains(commands[i]))
                        keyBand(one);
                }
                painter.drawImage(int(i) * size, 0, one);
            }
            painter.end();
            const auto exception = table->disabled.find(id);
            const unsigned disabledId = exception == table->disabled.end() ? id + 4096 : exception->second;
            if (!writePng(normal, QStringLiteral("%1/%2.png").arg(folder).arg(id)) ||
                !writePng(disabledOf(normal), QStringLiteral("%1/%2.png").arg(folder).arg(disabledId)))
                return 1;
            entries << QStringLiteral("%1.png").arg(id) << QStringLiteral("%1.png").arg(disabledId);
        }
        QFile::remove(folder + QStringLiteral("/NOTICE.txt"));
        if (!QFile::copy(notice, folder + QStringLiteral("/NOTICE.txt"))) {
            std::fprintf(stderr, "%s: cannot be copied\n", qPrintable(notice));
            return 1;
        }
        entries << QStringLiteral("NOTICE.txt");
        QFile qrc(QStringLiteral("%1/icon%2.qrc").arg(out).arg(size));
        if (!qrc.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            std::fprintf(stderr, "%s: cannot be written\n", qPrintable(qrc.fileName()));
            return 1;
        }
        QTextStream text(&qrc);
        text << "<RCC>\n  <qresource prefix=\"/\">\n";
        for (const QString& entry : entries)
            text << "    <file alias=\"" << entry << "\">" << size << '/' << entry << "</file>\n";
        text << "  </qresource>\n</RCC>\n";
    }
    return 0;
}
