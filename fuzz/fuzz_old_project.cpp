// The old project archives of cuts: any bytes read as an archive end in
// checked cels, view settings and perhaps a palette, or in false, never a
// crash, a read past the data or an allocation beyond what the file holds.
// The palette access is a stand-in whose answer to a named palette file
// comes from the data's first byte.
#include "import_harness.h"

#include "pane/dockable/cut/old_project_archive.h"
#include "pane/dockable/palette/colordata.h"

#include "lib/image/img_base.h"

#include "afx/file/file.h"

// The palette reader tests colours against the image library's transparent
// colour; the target links no image library, so it holds the default.
thread_local Kestrova::PaletteColor Kestrova::transparentColor{0xFF000000u};

namespace {

class Palette : public Kestrova::OldProjectPalette {
public:
    explicit Palette(bool opens) : opens_(opens) {}
    Kestrova::ColorData& current() override { return list_; }
    bool open(const Kestrova::fos::wpath_class&) override { return opens_; }
    void adopt() override { list_.DeleteGroups(); }

private:
    Kestrova::ColorData list_;
    bool opens_;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QString path = Fuzzing::bytesAsFile(data, size);
    Fuzzing::runReader([&] {
        CFile file;
        if (!file.Open(path, CFile::modeRead | CFile::shareDenyNone))
            return;
        static Kestrova::Property::CutPanelSection section;
        section.clear();
        Palette palette(size > 0 && (data[0] & 1) != 0);
        Kestrova::OldProjectReader reader(section, &palette);
        Kestrova::OldProjectReader::CheckedCels cels;
        reader.ReadOldArchive(cels, file);
    });
    return 0;
}
