#include <QDir>
#include <QImage>
#include <QSettings>

// Writers called on what a function returns: no object of theirs is
// declared in the file.
QDir folderOf(const QString& path);
QImage render();
QSettings* settingsOf();

void changes(const QString& path)
{
    folderOf(path).removeRecursively(); // compiled: QDir::removeRecursively
    render().save(path, "PNG");         // compiled: QImage::save
    settingsOf()->setValue("a", 1);     // compiled: QSettings::setValue
}
