/*
 * Loads and saves an import option record, as settings text or as a binary archive, and also
 * handles the record embedded in another archive. Load and Save choose by file extension: text
 * goes through a separate settings section, binary through Serialize. Serialize writes one form
 * but reads older ones too, by chaining block readers according to the form number;
 * repairOlderForm then sets what the old form lacked, and Validate applies the limits. The blocks
 * carry no field names, so the order of the reads is the format itself.
 */
#include "dialog/import/importoption/import_option_file.h"

#include "dialog/import/importoption/import_text.h"

#include "afx/file/file.h"
#include "afx/obj/exception.h"
#include "common/error/ladder.h"
#include "common/error/message_box.h"
#include "common/file/text_file.h"
#include "common/product/product.h"
#include "common/property/import_section.h"
#include "common/property/main.h"
#include "common/property/settings_store_ini.h"
#include "common/strings/text.h"
#include "resource_ids.h"

#include <QLocale>

#include <algorithm>
#include <cmath>

namespace Kestrova {

namespace {

constexpr const char* kSource = "src\\dialog\\import\\importoption";

Property::ImportOptionSection& globalSection() { return Property::theProp.importOption; }

// A section with the global one's name, items, defaults and limits.
Property::ImportOptionSection fileSection()
{
    // Load and Save work on this separate section, so a text file's values do not replace the
    // user's current settings.
    return Property::ImportOptionSection(globalSection().key_section(), globalSection().key_oldSections());
}

// Reads the values of one block in the order of the calls.
class BlockReader {
public:
    // Holds only a reference, so the archive must outlive the reader.
    explicit BlockReader(CArchive& ar) : ar_(ar) {}

    std::int32_t value()
    {
        std::int32_t v = 0;
        ar_ >> v;
        return v;
    }
    // Reads and discards values, so that the ones after them are still read from the right
    // position.
    void skip(int count)
    {
        for (int i = 0; i < count; ++i)
            value();
    }
    void get(std::int32_t& field) { field = value(); }
    // A switch takes a full 32-bit value, and any non-zero number counts as on.
    void get(bool& field) { field = value() != 0; }
    // The comma fold runs from left to right, so the order of the arguments is the order in the
    // file. Each single field goes to one of the plain overloads above, which are preferred to the
    // template, so the call does not recurse.
    template <class... Fields>
    void get(Fields&... fields)
    {
        (get(fields), ...);
    }
    QString text()
    {
        QString t;
        ar_ >> t;
        return t;
    }

private:
    CArchive& ar_;
};

// An angle in degrees as text, in hundredths, truncated toward zero; the C
// locale's decimal point.
std::int32_t angleText(const QString& text)
{
    // For example "-12.345 deg" is cut to "-12.345", multiplied to -1234.5 and truncated to -1234.
    const QString t = text.trimmed();
    qsizetype end = 0;
    if (end < t.size() && (t[end] == u'+' || t[end] == u'-'))
        ++end;
    while (end < t.size() && (t[end].isDigit() || t[end] == u'.'))
        ++end;
    bool ok = false;
    const double degrees = QLocale::c().toDouble(t.left(end), &ok);
    // Empty text, a lone sign or something like "1.2.3" does not convert and gives 0.
    if (!ok || !std::isfinite(degrees))
        return 0;
    // Clamped before the cast, because converting a double outside the 32-bit range is undefined.
    return std::int32_t(std::clamp(std::trunc(degrees * 100.0), double(INT32_MIN), double(INT32_MAX)));
}

// Twelve values, shared by the blocks that store each effect as switch, number and value together;
// readB6, readB2 and readB1 lay them out differently and do not use it.
void readEffects(BlockReader& r, ImportOption& o)
{
    r.get(o.brightnessOn, o.brightnessOrder, o.brightnessValue, o.red, o.green, o.blue);
    r.get(o.contrastOn, o.contrastOrder, o.contrastValue);
    r.get(o.sharpnessOn, o.sharpnessOrder, o.sharpnessValue);
}

void readColorChanges(BlockReader& r, ImportOption& o)
{
    for (auto& c : o.colorChange)
        r.get(c.on, c.target);
}

// Both ends are included. The range is a parameter because readB2 finds the widths in two parts
// with other values between them.
void readLineWidths(BlockReader& r, ImportOption& o, int first, int last)
{
    for (int c = first; c <= last; ++c)
        r.get(o.lineWidth[c].on, o.lineWidth[c].width);
}

// Dust, synchronisation, density and repair: the last 16 values of B8 and B7.
void readTail(BlockReader& r, ImportOption& o)
{
    // These four lines mirror the last four writeValues calls of WriteArchive; a change to one
    // side needs the same change on the other.
    r.get(o.paintDustOn, o.paintDustSize, o.dustByTraceLines, o.lineDustOn, o.lineDustSize);
    r.get(o.syncBlack, o.syncRegion, o.constantDensity, o.samplingUnit, o.lineDensity);
    r.get(o.repairOn, o.gapLength, o.exclusionWidth, o.connectColor);
    r.get(o.autoConnectOnPreview, o.noConnectInWholePreview);
}

void readB9(BlockReader& r, ImportOption& o)
{
    r.get(o.binarize, o.twoValueLine, o.convertLineToBlack);
    // The top byte is masked off here, as it is on writing; otherwise Validate would replace the
    // whole colour with 0.
    o.sourceLineColor = std::uint32_t(r.value()) & 0xFFFFFFu;
    r.get(o.lineColorEyedropper);
}

// The main block of forms 8 to 10. It must match WriteArchive value for value from the rotation
// onwards.
void readB8(BlockReader& r, ImportOption& o)
{
    r.get(o.rotate, o.angle, o.trim, o.trimX, o.trimY, o.trimW, o.trimH);
    r.get(o.whiteBalance);
    readEffects(r, o);
    r.get(o.unsharpOn, o.unsharpAmount, o.unsharpRadius, o.unsharpThreshold);
    r.get(o.stretchS, o.stretchV, o.thresholdColorModel);
    r.get(o.blackThresholdOn, o.blackThreshold, o.whiteThresholdOn, o.whiteThreshold);
    r.get(o.colorSharpening);
    readColorChanges(r, o);
    readLineWidths(r, o, TraceBlack, TraceYellow);
    readTail(r, o);
}

// Has no trim, unsharp, stretch or threshold colour model values, and keeps the rotation after the
// thresholds. The trim fields are not touched by repairOlderForm either, so they keep the defaults
// set in Serialize.
void readB7(BlockReader& r, ImportOption& o)
{
    r.get(o.whiteBalance);
    readEffects(r, o);
    r.get(o.blackThresholdOn, o.blackThreshold, o.whiteThresholdOn, o.whiteThreshold);
    r.get(o.rotate, o.angle);
    readColorChanges(r, o);
    readLineWidths(r, o, TraceBlack, TraceYellow);
    readTail(r, o);
}

void readB6(BlockReader& r, ImportOption& o)
{
    // This block is grouped by kind, not by effect: first the switches, then the order numbers,
    // then the values. The shared readers therefore do not fit it.
    r.get(o.brightnessOn, o.contrastOn, o.sharpnessOn, o.blackThresholdOn, o.whiteThresholdOn, o.rotate);
    r.get(o.brightnessOrder, o.contrastOrder, o.sharpnessOrder);
    r.get(o.brightnessValue, o.red, o.green, o.blue, o.blackThreshold, o.whiteThreshold);
    r.get(o.contrastValue, o.sharpnessValue, o.angle);
    // Red to yellow first, black last.
    for (int c = TraceRed; c <= TraceYellow; ++c)
        r.get(o.colorChange[c].on);
    r.get(o.colorChange[TraceBlack].on);
    for (int c = TraceRed; c <= TraceYellow; ++c)
        r.get(o.colorChange[c].target);
    r.get(o.colorChange[TraceBlack].target);
    for (int c = TraceRed; c <= TraceYellow; ++c)
        r.get(o.lineWidth[c].on);
    r.get(o.lineWidth[TraceBlack].on);
    // One stored value has no field in the record; it must still be read, or everything after it
    // shifts by one.
    r.skip(1);
    r.get(o.paintDustOn, o.lineDustOn);
    for (int c = TraceRed; c <= TraceYellow; ++c)
        r.get(o.lineWidth[c].width);
    r.get(o.lineWidth[TraceBlack].width);
    r.get(o.paintDustSize);
    // The block has a single dust size. The line dust takes it over only when switched on, so
    // lineDustOn has to be read before this point.
    if (o.lineDustOn)
        o.lineDustSize = o.paintDustSize;
    r.get(o.lineDensity, o.dustByTraceLines);
}

// This and the next reader each take a short piece that stands in front of the main block in some
// early forms.
void readR4(BlockReader& r, ImportOption& o) { r.get(o.dustByTraceLines); }
void readR3(BlockReader& r, ImportOption& o) { r.get(o.paintDustOn, o.lineDustOn); }

// The dust size both block forms share: the line dust size, which the
// paint dust takes when it is on.
void readSharedDust(BlockReader& r, ImportOption& o)
{
    // paintDustOn must be settled before this call: where a form stores it, readR3 has already
    // read it, else it is still the default.
    r.get(o.lineDustSize);
    if (o.paintDustOn)
        o.paintDustSize = o.lineDustSize;
    r.get(o.lineDensity);
}

// The three order numbers and the angle are stored as texts among the numbers, so they are kept
// aside and converted at the end.
void readB2(BlockReader& r, ImportOption& o)
{
    r.get(o.brightnessOn);
    const QString brightnessOrder = r.text();
    r.get(o.brightnessValue, o.red, o.green, o.blue, o.contrastOn);
    const QString contrastOrder = r.text();
    r.get(o.contrastValue, o.sharpnessOn);
    const QString sharpnessOrder = r.text();
    r.get(o.sharpnessValue, o.whiteThresholdOn, o.whiteThreshold, o.blackThresholdOn, o.blackThreshold, o.rotate);
    const QString angle = r.text();
    readColorChanges(r, o);
    // The widths of black to blue come before the shared dust values, those of cyan to yellow
    // after them.
    readLineWidths(r, o, TraceBlack, TraceBlue);
    r.skip(1);
    readSharedDust(r, o);
    readLineWidths(r, o, TraceCyan, TraceYellow);
    r.skip(4);
    o.brightnessOrder = leadingInt(brightnessOrder);
    o.contrastOrder = leadingInt(contrastOrder);
    o.sharpnessOrder = leadingInt(sharpnessOrder);
    o.angle = angleText(angle);
}

// Answers whether a removed saturation value was set.
bool readB1(BlockReader& r, ImportOption& o)
{
    std::int32_t saturation = 0;
    // Stored at ten times today's scale; the integer division drops the rest, so 255 becomes 25.
    o.red = r.value() / 10;
    // The saturation values alternate with the colour values and are only gathered by OR, to tell
    // the caller whether one was set.
    saturation |= r.value();
    o.green = r.value() / 10;
    saturation |= r.value();
    o.blue = r.value() / 10;
    saturation |= r.value();
    struct Effect {
        bool& on;
        std::int32_t& order;
        std::int32_t& value;
    };
    // Each Effect holds references, so the loop writes straight into the record's own fields.
    for (Effect e : {Effect{o.brightnessOn, o.brightnessOrder, o.brightnessValue},
                     Effect{o.contrastOn, o.contrastOrder, o.contrastValue},
                     Effect{o.sharpnessOn, o.sharpnessOrder, o.sharpnessValue}}) {
        const std::int32_t value = r.value();
        const std::int32_t order = r.value();
        // There is no separate switch: order 0 means the effect was not used, and its switch,
        // number and value stay at the defaults. Value and order are both read before the test to
        // keep the position right.
        if (order != 0) {
            e.on = true;
            e.order = order;
            e.value = value;
        }
    }
    saturation |= r.value();
    saturation |= r.value();
    // Stored inverted: 0 means on.
    for (int c = TraceRed; c <= TraceYellow; ++c)
        o.lineWidth[c].on = r.value() == 0;
    return saturation > 0;
}

// Carries the rotation, which readE1 lacks; the four values after it are dropped.
void readE2(BlockReader& r, ImportOption& o)
{
    r.get(o.rotate, o.angle);
    r.skip(4);
}

// The embedded counterpart of readB2: here the order numbers are plain integers and all line
// widths stand in one run.
void readE1(BlockReader& r, ImportOption& o)
{
    readEffects(r, o);
    r.get(o.whiteThresholdOn, o.whiteThreshold, o.blackThresholdOn, o.blackThreshold);
    readColorChanges(r, o);
    readLineWidths(r, o, TraceBlack, TraceYellow);
    r.skip(1);
    readSharedDust(r, o);
}

// What the version of effective form e did for the fields its form lacks.
void repairOlderForm(ImportOption& o, int e)
{
    // The tests below add up: e = 6 skips the first three but takes those for 6, 7 and 8. For 10
    // nothing is changed, so the codeVersion read from the archive stays; for 0, which embedded
    // form 1 gives, the defaults stand.
    if (e < 1 || e > 9)
        return;
    if (e == 1) {
        o.rotate = false;
        o.angle = 0;
    }
    // These forms come without the readR3 piece, so both dust switches are fixed here, over
    // whatever the defaults held.
    if (e <= 2) {
        o.paintDustOn = false;
        o.lineDustOn = true;
    }
    if (e <= 3)
        o.dustByTraceLines = 1;
    if (e <= 6) {
        o.whiteBalance = 0;
        o.syncBlack = false;
        o.constantDensity = false;
    }
    if (e <= 7) {
        o.unsharpOn = false;
        o.stretchS = o.stretchV = false;
        o.colorSharpening = false;
        o.thresholdColorModel = 0;
    }
    if (e <= 8) {
        o.binarize = true;
        o.twoValueLine = false;
        o.convertLineToBlack = false;
        o.sourceLineColor = 0;
        o.lineColorEyedropper = true;
    }
    // Only form 9 gets 15000. The 14000 of all earlier forms makes WarnOtherVersion add the text
    // about binarizing results.
    o.codeVersion = e == 9 ? 15000 : 14000;
}

void writeValues(CArchive& ar, std::initializer_list<std::int32_t> values)
{
    for (const std::int32_t v : values)
        ar << v;
}

} // namespace

// Only the extension decides, in any letter case; the content is not looked at.
bool ImportOption::IsTextFile(const fos::wpath_class& path)
{
    const QString ext = String::lower(path.extension());
    return ext == QStringLiteral(".ini") || ext == QStringLiteral(".txt");
}

// Writes the body without the form number, which Serialize puts in front. The order must match
// case 10 there: version, readB9, readB8.
void ImportOption::WriteArchive(CArchive& ar) const
{
    const auto b = [](bool v) { return std::int32_t(v); };
    // The program's version is written, not the record's codeVersion, so a saved older record
    // counts as current from then on.
    ar << std::int32_t(key_Celvane_CodeVersionInt);
    writeValues(ar, {b(binarize), b(twoValueLine), b(convertLineToBlack), std::int32_t(sourceLineColor & 0xFFFFFFu),
                     b(lineColorEyedropper)});
    writeValues(ar, {b(rotate), angle, b(trim), trimX, trimY, trimW, trimH, whiteBalance});
    writeValues(ar, {b(brightnessOn), brightnessOrder, brightnessValue, red, green, blue});
    writeValues(ar, {b(contrastOn), contrastOrder, contrastValue, b(sharpnessOn), sharpnessOrder, sharpnessValue});
    writeValues(ar, {b(unsharpOn), unsharpAmount, unsharpRadius, unsharpThreshold});
    writeValues(ar, {b(stretchS), b(stretchV), thresholdColorModel});
    writeValues(ar, {b(blackThresholdOn), blackThreshold, b(whiteThresholdOn), whiteThreshold, b(colorSharpening)});
    for (const ColorChange& c : colorChange)
        writeValues(ar, {b(c.on), c.target});
    for (const LineWidth& w : lineWidth)
        writeValues(ar, {b(w.on), w.width});
    writeValues(ar, {b(paintDustOn), paintDustSize, dustByTraceLines, b(lineDustOn), lineDustSize});
    writeValues(ar, {b(syncBlack), syncRegion, b(constantDensity), samplingUnit, lineDensity});
    writeValues(ar, {b(repairOn), gapLength, exclusionWidth, connectColor});
    writeValues(ar, {b(autoConnectOnPreview), b(noConnectInWholePreview)});
}

// Storing is not free of side effects: the record is validated against the global section's limits
// before it is written.
void ImportOption::Serialize(CArchive& ar, bool embedded)
{
    if (ar.IsStoring()) {
        Validate(globalSection());
        ar << importOptionForm;
        WriteArchive(ar);
        return;
    }
    FromSettings(globalSection());
    std::uint16_t form = 0;
    ar >> form;
    // An older block does not fill every field, so the rest must come from the defaults, not from
    // the user's current settings. The two refused cases below also return with these defaults.
    if (form != importOptionForm)
        FromDefaults(globalSection());
    if (form == 0) {
        ShowMessageBox(IDS_DIGITIZE_SETTINGS_TOO_OLD, MB_OKCANCEL);
        return;
    }
    if (form > importOptionForm) {
        ShowMessageBox(IDS_DIGITIZE_SETTINGS_TOO_NEW, MB_OKCANCEL);
        return;
    }
    BlockReader r(ar);
    int effective = form;
    switch (form) {
    case 10:
        r.get(codeVersion);
        readB9(r, *this);
        readB8(r, *this);
        break;
    case 9:
        readB9(r, *this);
        readB8(r, *this);
        break;
    case 8: readB8(r, *this); break;
    case 7: readB7(r, *this); break;
    case 6: readB6(r, *this); break;
    default:
        if (embedded) {
            // Embedded numbering runs one ahead of the standalone files for these early forms.
            // Embedded form 5 reads R4, R3, E2 and E1 and is repaired as form 4; form 1 reads
            // nothing.
            effective = form - 1;
            if (form == 5)
                readR4(r, *this);
            if (form >= 4)
                readR3(r, *this);
            if (form >= 3)
                readE2(r, *this);
            if (form >= 2)
                readE1(r, *this);
        } else if (form == 1) {
            // The block is read in full before the box appears, since its answer about the
            // saturation selects the message.
            ShowMessageBox(readB1(r, *this) ? 10225 : 10226, MB_OK);
        } else {
            // The later additions stand first in the file: form 2 is B2 alone, form 3 puts R3
            // before it, and forms 4 and 5 begin with R4.
            if (form >= 4)
                readR4(r, *this);
            if (form >= 3)
                readR3(r, *this);
            readB2(r, *this);
        }
        break;
    }
    // Runs after the readers, because it overwrites fields they or the defaults have set, and
    // before Validate, so that the repaired values are checked too.
    repairOlderForm(*this, effective);
    Validate(globalSection());
}

// A path that is no regular file or cannot be opened leaves the record untouched; an error while
// reading resets it to the global settings, so no half-read record remains.
bool ImportOption::Load(const fos::wpath_class& path)
{
    if (!fos::is_regular(path))
        return false;
    const ErrorSite site{kSource, __LINE__, QString(), path.toQString()};
    if (IsTextFile(path)) {
        const bool ok = RunInErrorLadderBox(site, [&] {
            Property::ImportOptionSection section = fileSection();
            Property::SettingsStoreINI store(path, Property::SettingsStoreINI::Read, QString());
            section.load(store);
            FromSettings(section);
        });
        if (!ok)
            FromSettings(globalSection());
        return ok;
    }
    CFile file;
    if (!BinFileOpen(file, path, File::Bound::usersOwnFile()))
        return false;
    CArchive ar(&file, CArchive::load, 4096);
    const bool ok = RunInErrorLadderBox(site, [&] {
        Serialize(ar, false);
        // Closed inside the guarded call so that an error on closing also counts as a failed load.
        ar.Close();
    });
    if (!ok) {
        ar.Abort();
        FromSettings(globalSection());
    }
    BinFileClose(file);
    return ok;
}

bool ImportOption::Save(const fos::wpath_class& path)
{
    const ErrorSite site{kSource, __LINE__, QString(), path.toQString()};
    if (IsTextFile(path)) {
        return RunInErrorLadderBox(site, [&] {
            Property::ImportOptionSection section = fileSection();
            Property::SettingsStoreINI store(path, Property::SettingsStoreINI::Write, section.key_section(),
                                             File::Bound::usersOwnFile());
            // Unlike the binary path, this stores the record's own codeVersion.
            ToSettings(section);
            section.save(store);
            // Closed explicitly within the guarded call, so an error raised while finishing the
            // file is handled there too.
            store.close();
        });
    }
    CFile file;
    if (!BinFileOpen(file, path, File::Bound::usersOwnFile()))
        return false;
    CArchive ar(&file, CArchive::store, 4096);
    bool ok = RunInErrorLadderBox(site, [&] {
        Serialize(ar, false);
        // Closing the archive flushes its 4096-byte buffer, so it must happen before BinFileClose.
        ar.Close();
    });
    if (!ok) {
        // Without BinFileClose the old file stays as it was.
        ar.Abort();
        file.Close();
        return false;
    }
    // The save has succeeded only if this last step does, so its answer is the result.
    return BinFileClose(file);
}

} // namespace Kestrova
