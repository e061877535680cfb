/*
 * Calls Qt classes that write, lock or create things on disk, each marked with the name it is to
 * be reported under, beside calls that look alike and carry no mark. changes() and Holder::keep()
 * hold the marked ones, made through references, pointers, temporaries, local objects and members.
 * reads() holds the counterparts: the same method names on a device or on other classes, and the
 * same words inside a comment and a string. A call and its mark belong together, so an edit to one
 * needs the other.
 */
#include <QBuffer>
#include <QImage>
#include <QImageWriter>
#include <QLockFile>
#include <QMap>
#include <QPixmap>
#include <QSettings>
#include <QSpinBox>
#include <QTemporaryDir>

#include <memory>

// The members get their types here but are used in keep() further down, so the class behind
// settings_ and lock_ has to be found from this declaration.
class Holder {
public:
    void keep(const QString& path);

private:
    QSettings* settings_ = nullptr;
    std::unique_ptr<QLockFile> lock_;
};

void changes(const QString& path, const QImage& image, QPixmap* pixmap, QSettings& settings)
{
    image.save(path);                                       // reported: QImage::save
    pixmap->save(path, "PNG");                              // reported: QPixmap::save
    QImage(path).save(path + ".png");                       // reported: QImage::save
    QPixmap::fromImage(image).save(path);                   // reported: QPixmap::save
    QImageWriter writer(path);                              // reported: QImageWriter
    QImageWriter(path, "png").write(image);                 // reported: QImageWriter
    auto later = std::make_unique<QImageWriter>(path);      // reported: QImageWriter
    settings.setValue("a", 1);                              // reported: QSettings::setValue
    settings.remove("a");                                   // reported: QSettings::remove
    settings.sync();                                        // reported: QSettings::sync
    settings.clear();                                       // reported: QSettings::clear
    QSettings(path, QSettings::IniFormat).setValue("b", 2); // reported: QSettings::setValue
    QSettings ini(path, QSettings::IniFormat);
    ini.setValue("c", 3);                          // reported: QSettings::setValue
    QLockFile lock(path);                          // reported: QLockFile
    auto held = std::make_unique<QLockFile>(path); // reported: QLockFile
    QLockFile* made = new QLockFile(path);         // reported: QLockFile
    QTemporaryDir scratch;                         // reported: QTemporaryDir
    QTemporaryDir named(path + "/XXXXXX");         // reported: QTemporaryDir
}

void Holder::keep(const QString& path)
{
    settings_->setValue("d", 4);               // reported: QSettings::setValue
    lock_ = std::make_unique<QLockFile>(path); // reported: QLockFile
}

bool reads(const QString& path, const QImage& image, QSpinBox& spin, QMap<QString, int>& map, QIODevice* device)
{
    QBuffer buffer;
    // The first argument is a device instead of a path, so save() writes into the buffer's memory.
    image.save(&buffer, "PNG");
    image.save(device, "PNG");
    QImageWriter toMemory(&buffer, "png");
    QImageWriter toDevice(device, "png");
    // Same method names as those of QSettings, but a spin box and a map only change values in
    // memory.
    spin.setValue(3);
    map.remove(path);
    QSettings ini(path, QSettings::IniFormat);
    const QString text = ini.value("x").toString();
    // settings.setValue("a", 1) and QLockFile lock(path) in a comment, and in a text:
    const char* words = "QTemporaryDir scratch; image.save(path)";
    QImage loaded(path);
    return loaded.load(path) && !text.isEmpty() && words && QImageWriter::supportedImageFormats().size();
}
