// The motion checker's settings: the pane's section in theProp (dockable
// switch, transparent-colour change mode, the two recent-colour lists, the
// playback frame rate and how tab labels are cut), and the section of one
// image-set file, which holds a tab's pictures, the picture shown, the
// image window's centre and its zoom.
#pragma once

#include "common/fos/wpath.h"
#include "common/property/section.h"
#include "os/types/bgr24u.h"

#include <cstdint>
#include <vector>

namespace Kestrova::Property {

class CheckerPanelSection : public Section {
public:
    CheckerPanelSection();

    _DataBool dockable{this, QStringLiteral("dockable"), true};
    // Picked colours become the views' transparent colour.
    _DataBool transparentColorMode{this, QStringLiteral("transparentColorMode"), false};
    DataVec<SIMD::Bgr24u> recentColors{this, QStringLiteral("recentColors")};
    DataVec<SIMD::Bgr24u> recentTransparentColors{this, QStringLiteral("recentTransparentColors")};
    // Frames per second of playback; the period divides by it, so never 0.
    DataMinMaxT<std::int32_t> frameRate{this, QStringLiteral("frameRate"), 30, 1, 60};
    // 0 the whole name, m > 0 its first m characters, m < 0 its last -m.
    DataMinMaxT<std::int32_t> tabLabelMode{this, QStringLiteral("tabLabelMode"), 0, -3, 3};
};

// The one section of the checker pane, in theProp.
CheckerPanelSection& checkerPanelSection();

// One image set. The pictures are stored relative to the set file's folder
// (a set moved together with its drawings keeps them) as a counted list;
// the loaded list holds full paths again. Damaged values read as their
// defaults; a centre that is not finite reads as (-1, -1), which fits the
// picture to the window.
class CheckerImagesSection : public Section {
public:
    // name: "Celvane/1.5/Checker" for set files.
    CheckerImagesSection(QString name, QStringList oldNames);

    std::vector<fos::wpath_class> imagePaths;
    DataMinMaxT<std::uint32_t> pictureIndex{this, QStringLiteral("index"), 0, 0, 0x7FFFFFFF};
    DataT<float> centerX{this, QStringLiteral("centerX"), -1.0f};
    DataT<float> centerY{this, QStringLiteral("centerY"), -1.0f};
    // The engine's widest zoom range (1 is 100 %).
    DataMinMaxT<float> zoomScale{this, QStringLiteral("zoom"), 1.0f, 0.01f, 100.0f};

    static QString setSectionName() { return QStringLiteral("Celvane/1.5/Checker"); }

    void reset() override;

protected:
    void loadItems(const IO& io, const SettingsStoreINI& store) override;
    void saveItems(const IO& io, SettingsStoreINI& store) const override;

private:
    // Filled from imagePaths by every save.
    mutable DataVec<QString> storedPaths{this, QStringLiteral("image")};
};

// The section in theProp that remembers nothing of its own: the template
// every tab's set starts from.
CheckerImagesSection& checkerImagesSection();

} // namespace Kestrova::Property
