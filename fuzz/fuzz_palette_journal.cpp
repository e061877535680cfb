// The palette journal: any bytes under the journal's name beside a palette
// are applied, found done or ignored with a reason, when the palette is
// read and when it is opened for editing; never a crash or a read past the
// journal. The palette (a fixed CSV palette, the old content of the seeds'
// journals) and its journal lie in one temporary folder of the run, which
// also stands for the user's folders: nothing is written outside it.
#include "import_harness.h"

#include "pane/dockable/palette/colordata.h"

#include "lib/image/img_base.h"
#include "os/file/file_access.h"

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>

#include <cstdlib>

// The readers test colours against the image library's transparent colour;
// the target links no image library, so it holds the default (none).
thread_local Kestrova::PaletteColor Kestrova::transparentColor{0xFF000000u};

namespace {

// The palette the seeds' journals were written over.
constexpr char paletteBytes[] = "\"skin\",\"shade\",\"112233\"\r\n\"hair\",\"base\",\"ffeedd\"\r\n";
constexpr char paletteName[] = "palette.csv";

struct Folder {
    QTemporaryDir dir;
    QString palette;
    QString journal;
};

const Folder& folder()
{
    static const Folder* made = [] {
        auto* f = new Folder;
        if (!f->dir.isValid())
            return f;
        for (const char* home : {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME"})
            ::setenv(home, f->dir.filePath(QString::fromLatin1(home)).toLocal8Bit().constData(), 1);
        f->palette = f->dir.filePath(QString::fromLatin1(paletteName));
        f->journal = f->dir.filePath(
            QStringLiteral(".%1.journal").arg(QString::fromStdString(Kestrova::OS::sideName(paletteName, 9))));
        // The folder goes at the end of the run.
        std::atexit([] { delete made; });
        return f;
    }();
    return *made;
}

bool put(const QString& path, const char* data, std::size_t size)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(data, qint64(size)) == qint64(size);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const bool quiet = [] {
        Kestrova::ColorData::setSleepHook([](unsigned) {});
        return true;
    }();
    (void)quiet;
    const Folder& f = folder();
    if (!f.dir.isValid())
        return 0;
    const Kestrova::fos::wpath_class palette(f.palette);
    // Read first (the journal's content stands in for the file's), then
    // opened for editing (the journal is applied and removed).
    for (const bool edit : {false, true}) {
        if (!put(f.palette, paletteBytes, sizeof paletteBytes - 1) ||
            !put(f.journal, reinterpret_cast<const char*>(data), size))
            return 0;
        Fuzzing::runReader([&] {
            Kestrova::ColorData list;
            if (!edit)
                (void)list.LoadFrom(palette);
            else if (list.OpenFile(palette))
                list.CloseFile();
        });
    }
    QFile::remove(f.journal);
    return 0;
}
