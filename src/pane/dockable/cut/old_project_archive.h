// OldProjectReader: the reader of the binary project archives (versions 1
// to 3) that older cuts carry in place of the project file. It reads the
// checked cel numbers of the cel images per folder letter, the version-3
// view settings into the cut pane's section, and at the palette elements
// asks the cut's palette what to read. It knows no cut folder and no
// application, so that the fuzz target links it alone.
//
// Every count is checked against the bytes left before it is used, the
// image lists of the common controls are skipped by their headers, and an
// archive that ends where the embedded palette would start has none. Each
// step reports through the error ladder and answers false.
#pragma once

#include "common/fos/wpath.h"
#include "common/property/cut_panel.h"

#include <cstdint>
#include <map>
#include <vector>

class CArchive;
class CFile;

namespace Kestrova {

class ColorData;

// What the reader asks of the cut's palette at the archive's palette
// elements.
class OldProjectPalette {
public:
    virtual ~OldProjectPalette() = default;
    // The palette an embedded one is read into; a path means the cut has a
    // palette file of its own and the embedded one is not read.
    virtual ColorData& current() = 0;
    // Takes the palette file the archive names; true when it is current.
    virtual bool open(const fos::wpath_class& path) = 0;
    // The current palette becomes the cut's.
    virtual void adopt() = 0;
};

class OldProjectReader {
public:
    // Folder letter (0 for A) to the marked cel numbers of the cel images,
    // in reading order.
    using CheckedCels = std::map<int, std::vector<std::int32_t>>;

    // palette may be null: the palette elements are then not read.
    OldProjectReader(Property::CutPanelSection& section, OldProjectPalette* palette);

    bool ReadOldArchive(CheckedCels& checked, CFile& file);
    bool ReadOldProjectV12(CheckedCels& checked, CArchive& archive, int version);
    bool ReadOldProjectV3(CheckedCels& checked, CArchive& archive);
    bool ReadCelMarkList(std::vector<std::int32_t>& numbers, CArchive& archive);
    bool ReadCelMarkRecord(std::vector<std::int32_t>& numbers, CArchive& archive);
    // Seconds since 1970; year 0 is now. Throws for a year before 1970, a
    // field out of range or a local time that does not exist.
    static void ReadOldTimeStamp(CArchive& archive, std::int64_t& time);
    [[noreturn]] static void ThrowUnknownProjectVersion();

private:
    void readEmbeddedPalette(CArchive& archive);

    Property::CutPanelSection& section_;
    OldProjectPalette* palette_;
};

} // namespace Kestrova
