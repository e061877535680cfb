#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageWriter>
#include <QLockFile>
#include <QPdfWriter>
#include <QPixmap>
#include <QSaveFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QTextDocumentWriter>

// Each of Qt's members that changes the file system.
void changes(const QString& a, const QString& b, QFileDevice& device, const QImage& image, const QPixmap& pixmap)
{
    QFile::remove(a);              // reported: QFile::remove; compiled: QFile::remove
    QFile::rename(a, b);           // reported: QFile::rename; compiled: QFile::rename
    QFile::copy(a, b);             // reported: QFile::copy; compiled: QFile::copy
    QFile::link(a, b);             // reported: QFile::link; compiled: QFile::link
    QFile::moveToTrash(a);         // reported: QFile::moveToTrash; compiled: QFile::moveToTrash
    QFile::resize(a, 0);           // reported: QFile::resize; compiled: QFile::resize
    QFile::setPermissions(a, {});  // reported: QFile::setPermissions; compiled: QFile::setPermissions
    device.QFileDevice::resize(0); // reported: QFileDevice::resize; compiled: QFileDevice::resize
    // compiled: QFileDevice::setPermissions
    device.QFileDevice::setPermissions({}); // reported: QFileDevice::setPermissions
    // compiled: QFileDevice::setFileTime
    device.setFileTime({}, QFileDevice::FileModificationTime); // reported: QFileDevice::setFileTime
    QDir dir(a);
    dir.mkdir(b);            // reported: QDir::mkdir; compiled: QDir::mkdir
    dir.mkpath(b);           // reported: QDir::mkpath; compiled: QDir::mkpath
    dir.rmdir(b);            // reported: QDir::rmdir; compiled: QDir::rmdir
    dir.rmpath(b);           // reported: QDir::rmpath; compiled: QDir::rmpath
    dir.remove(b);           // reported: QDir::remove; compiled: QDir::remove
    dir.rename(a, b);        // reported: QDir::rename; compiled: QDir::rename
    dir.removeRecursively(); // reported: QDir::removeRecursively; compiled: QDir::removeRecursively
    QSaveFile saved(a);
    saved.open(QIODevice::WriteOnly);    // reported: QSaveFile::open; compiled: QSaveFile::open
    saved.commit();                      // reported: QSaveFile::commit; compiled: QSaveFile::commit
    QTemporaryFile scratch;              // compiled: QTemporaryFile
    scratch.open();                      // reported: QTemporaryFile::open; compiled: QTemporaryFile::open
    QTemporaryFile::createNativeFile(a); // compiled: QTemporaryFile::createNativeFile
    QSettings settings(a, QSettings::IniFormat);
    settings.setValue("a", 1);       // reported: QSettings::setValue; compiled: QSettings::setValue
    settings.remove("a");            // reported: QSettings::remove; compiled: QSettings::remove
    settings.sync();                 // reported: QSettings::sync; compiled: QSettings::sync
    settings.clear();                // reported: QSettings::clear; compiled: QSettings::clear
    image.save(a);                   // reported: QImage::save; compiled: QImage::save
    pixmap.save(a);                  // reported: QPixmap::save; compiled: QPixmap::save
    QImageWriter writer(a);          // reported: QImageWriter; compiled: QImageWriter
    writer.setFileName(b);           // compiled: QImageWriter::setFileName
    QPdfWriter pdf(a);               // compiled: QPdfWriter
    QTextDocumentWriter document(a); // compiled: QTextDocumentWriter
    document.setFileName(b);         // compiled: QTextDocumentWriter::setFileName
    QLockFile lock(a);               // reported: QLockFile; compiled: QLockFile
    QTemporaryDir folder;            // reported: QTemporaryDir; compiled: QTemporaryDir
}
