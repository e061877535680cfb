#include <QDir>
#include <QFile>
#include <fstream>

using Folder = QDir;
typedef QFile Record;
using Output = std::ofstream;

void changes(const QString& path)
{
    Folder(path).mkpath("parts"); // reported: QDir::mkpath; compiled: QDir::mkpath
    Record record(path);
    record.open(QIODevice::WriteOnly); // reported: QFile::open
    Record::remove(path + ".old");     // reported: QFile::remove; compiled: QFile::remove
    Output out(path.toStdString());    // reported: std::ofstream
}

bool reads(const QString& path)
{
    Record record(path);
    return record.open(QIODevice::ReadOnly) && Folder(path).exists();
}
