#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QTemporaryFile>

void changes(const QString& a, const QString& b, QIODevice::OpenMode mode)
{
    QFile::remove(a);                           // reported: QFile::remove
    QFile::rename(a, b);                        // reported: QFile::rename
    QFile::copy(a, b);                          // reported: QFile::copy
    QFile::link(a, b);                          // reported: QFile::link
    QFile::moveToTrash(a);                      // reported: QFile::moveToTrash
    QFile::resize(a, 0);                        // reported: QFile::resize
    QFile::setPermissions(a, QFile::ReadOwner); // reported: QFile::setPermissions
    QFile file(a);
    file.remove();                                                    // reported: QFile::remove
    file.open(QIODevice::WriteOnly);                                  // reported: QFile::open
    file.open(QIODevice::ReadWrite);                                  // reported: QFile::open
    file.open(QIODevice::Append | QIODevice::Text);                   // reported: QFile::open
    file.open(mode);                                                  // reported: QFile::open
    file.setPermissions(QFile::ReadOwner);                            // reported: QFile::setPermissions
    file.link(b);                                                     // reported: QFile::link
    file.copy(b);                                                     // reported: QFile::copy
    file.rename(b);                                                   // reported: QFile::rename
    file.moveToTrash();                                               // reported: QFile::moveToTrash
    file.resize(0);                                                   // reported: QFile::resize
    file.setFileTime(QDateTime(), QFileDevice::FileModificationTime); // reported: QFile::setFileTime
    QDir().mkpath(a);                                                 // reported: QDir::mkpath
    QDir dir(a);
    dir.mkdir(b);            // reported: QDir::mkdir
    dir.rmdir(b);            // reported: QDir::rmdir
    dir.remove(b);           // reported: QDir::remove
    dir.rename(a, b);        // reported: QDir::rename
    dir.removeRecursively(); // reported: QDir::removeRecursively
    dir.rmpath(b);           // reported: QDir::rmpath
    QTemporaryFile scratch;
    scratch.open(); // reported: QTemporaryFile::open
    QFileDevice* device = &file;
    device->open(QIODevice::WriteOnly); // reported: QFileDevice::open
    QSaveFile saved(a);
    saved.open(QIODevice::WriteOnly);                                // reported: QSaveFile::open
    saved.commit();                                                  // reported: QSaveFile::commit
    const auto drop = &QFile::remove;                                // reported: QFile::remove
    std::function<bool(QDir*, const QString&)> make = &QDir::mkpath; // reported: QDir::mkpath
}

bool reads(const QString& a)
{
    QFile file(a);
    const bool opened = file.open(QIODevice::ReadOnly | QIODevice::Text);
    const QDir dir(QDir::cleanPath(a));
    const auto exists = &QFile::exists;
    const auto copied = &QDir::copy;
    return opened && dir.exists() && QFile::exists(a) && exists && copied;
}
