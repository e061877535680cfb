/*
 * Builds a sheet's exchange text in one of five formats and saves it. TimeSheetData::Export puts
 * the sheet into image kind 1, refreshes its sizes, constructs a TimeSheetExport, runs one writer
 * and then restores the kind. The constructor fills rows by layer and frame, where an empty string
 * stands for a held frame, and collects in exportedLayers the layers worth writing. The byte
 * builders walk that set in ascending order: ARD and ARDJ leave held frames out, while XPS, TSH
 * and CSV keep an empty column for them. Layer names are still read from the sheet itself, so it
 * must outlive the table.
 */
#include "time_sheet/time_sheet_export.h"

#include "common/error/error_msg_dlg.h"
#include "common/error/ladder.h"
#include "common/error/message_box.h"
#include "common/file/atomic_file.h"
#include "common/os/desktop.h"
#include "common/strings/string_table.h"
#include "time_sheet/time_sheet_data.h"

#include "resource_ids.h"
#include <charconv>
#include <ctime>
#include <stdexcept>
#include <unordered_map>

namespace Kestrova {

namespace {

constexpr const char* sourceName = "src\\time_sheet\\TimeSheetData_save";

QByteArray utf8(const QString& text) { return text.toUtf8(); }
QByteArray number(std::uint64_t n) { return QByteArray::number(qulonglong(n)); }
QByteArray number(std::int32_t n) { return QByteArray::number(n); }

// A JSON string's body (RFC 8259): quotation mark, reverse solidus and
// control characters escaped.
QByteArray jsonString(const QString& text)
{
    QByteArray out = "\"";
    for (const char c : text.toUtf8()) {
        // The unsigned copy keeps UTF-8 bytes of 0x80 and above out of the control range. Where
        // char is signed they would be negative, compare below 0x20 and be escaped one by one.
        const unsigned char u = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (u < 0x20) {
            char buffer[8];
            std::snprintf(buffer, sizeof buffer, "\\u%04x", u);
            out += buffer;
        } else {
            out += c;
        }
    }
    out += '"';
    return out;
}

// Pads with zeros up to width but never cuts: with width 4, 7 gives 0007 and 12345 stays 12345.
void appendNumber(QByteArray& out, std::uint64_t n, int width = 1)
{
    // The largest 64-bit value has 20 digits, so to_chars cannot run out of room here.
    char digits[24];
    const char* end = std::to_chars(digits, digits + sizeof digits, n).ptr;
    for (int pad = width - int(end - digits); pad > 0; --pad)
        out.append('0');
    out.append(digits, qsizetype(end - digits));
}

// Entry texts are ASCII (decimal numbers, "0", "X"): appended byte by byte.
void appendEntry(QByteArray& out, const QString& entry)
{
    // Gathers the bytes so that a short entry costs one append; longer text is flushed each time
    // the buffer fills. An empty entry appends nothing, which is how a held frame becomes a blank
    // column.
    char bytes[32];
    qsizetype n = 0;
    for (const QChar c : entry) {
        if (n == qsizetype(sizeof bytes)) {
            out.append(bytes, n);
            n = 0;
        }
        // Keeps the low byte of the character, so non-ASCII text must not come through here; names
        // and titles go through utf8 instead.
        bytes[n++] = char(c.unicode());
    }
    out.append(bytes, n);
}

QString nameOf(const TimeSheetData& sheet, std::uint64_t index)
{
    return sheet.GetLayer(std::int32_t(index)).celName().toQString();
}

} // namespace

QString FormatSheetTime(std::uint64_t frameCount, std::uint64_t frameRate)
{
    // Also keeps the divisions below from dividing by zero.
    if (frameRate == 0 || frameRate >= 1000)
        return {};
    const int width = frameRate < 10 ? 1 : frameRate < 100 ? 2 : 3;
    // 100 frames at rate 24 give 100 / 24 = 4 and 100 % 24 = 4, padded to two digits: "4 + 04".
    return QString::number(qulonglong(frameCount / frameRate)) + QStringLiteral(" + ") +
           QStringLiteral("%1").arg(qulonglong(frameCount % frameRate), width, 10, QLatin1Char('0'));
}

QString FormatExportStamp(std::int64_t seconds)
{
    const std::time_t t = std::time_t(seconds);
    std::tm local{};
    // The comparison catches a time_t too narrow for the value, which the cast would otherwise
    // change silently into another date.
    if (std::int64_t(t) != seconds || !localtime_r(&t, &local))
        throw std::runtime_error("the change time cannot be converted to local time");
    return QStringLiteral("%1/%2/%3 %4:%5:%6")
        .arg(local.tm_year + 1900, 4, 10, QLatin1Char('0'))
        .arg(local.tm_mon + 1, 2, 10, QLatin1Char('0'))
        .arg(local.tm_mday, 2, 10, QLatin1Char('0'))
        .arg(local.tm_hour)
        .arg(local.tm_min)
        .arg(local.tm_sec);
}

// Copies the texts and sizes but keeps only a reference to the sheet. Frame rate and page seconds
// are clamped at 0 before the unsigned cast, since a negative value would turn into a huge one.
TimeSheetExport::TimeSheetExport(const fos::wpath_class& path, std::int64_t changeTime, const TimeSheetData& sheet,
                                 const QString& emptyCel, const File::Bound& within)
    : path(path), within(within), changeTime(changeTime), sheet(sheet), layerCount(std::uint64_t(sheet.layerCount())),
      frameCount(std::uint64_t(sheet.frameCount())), frameRate(std::uint64_t(std::max(sheet.movie().frameRate, 0))),
      pageSeconds(std::uint64_t(std::max(sheet.pageSeconds(), 0))), title(sheet.title()), cutName(sheet.cutName()),
      memo(sheet.memo()), sheetSize(sheet.sheetSize()), layerSizes(sheet.layerSizes())
{
    // Leaves rows and exportedLayers empty, which Export tests before it picks a writer.
    if (layerCount == 0 || frameCount == 0)
        return;
    // Each row has the sheet's frame count, so frames past the end of a shorter layer stay empty
    // like held ones. The loop below indexes by the layer's own length and relies on it not
    // exceeding that count.
    rows.assign(std::size_t(layerCount), std::vector<QString>(std::size_t(frameCount)));
    for (std::uint64_t i = 0; i < layerCount; ++i) {
        const TimeSheetLayer& layer = sheet.GetLayer(std::int32_t(i));
        const std::int32_t n = layer.length();
        // A layer without cells or without a positive size is left out of exportedLayers, so
        // whatever is exported has an entry in layerSizes.
        if (n == 0 || i >= layerSizes.size() || layerSizes[i].width() <= 0 || layerSizes[i].height() <= 0)
            continue;
        std::vector<QString>& row = rows[std::size_t(i)];
        // One text per distinct cel, shared by every frame that shows it.
        std::unordered_map<std::uint32_t, QString> texts;
        for (std::int32_t f = 0; f < n; ++f) {
            const TimeSheetCell& cell = layer.cells()[std::size_t(f)];
            if (cell.isHold())
                continue;
            // Packs number and letter into one key: number 3 with letter 'b' (98) gives 3 * 256 +
            // 98 = 866. The unsigned cast stops a negative char from spreading its sign over the
            // number's bits.
            const std::uint32_t key = (std::uint32_t(cell.number) << 8) | static_cast<unsigned char>(cell.letter);
            auto it = texts.find(key);
            if (it == texts.end()) {
                const std::int32_t m = layer.GetMaterialNumber(cell);
                // A material number of 0 means an empty cel, written as emptyCel. That differs
                // from a hold, whose entry stays an empty string.
                it = texts.emplace(key, m != 0 ? QString::number(m) : emptyCel).first;
            }
            row[std::size_t(f)] = it->second;
        }
        // A layer whose entries are all the same text is skipped: all holds, one cel repeated
        // explicitly on each frame, or a single frame. A cel followed by holds ("1", "", "") is
        // not uniform and is exported.
        bool uniform = true;
        for (std::int32_t f = 1; f < n && uniform; ++f)
            uniform = row[std::size_t(f)] == row[0];
        if (uniform)
            continue;
        // Gives an exported layer an explicit entry on its first frame even when it starts with a
        // hold. This must come after the uniform test: filled earlier, a layer made only of holds
        // would read "0", "", "" and be exported.
        if (row[0].isEmpty())
            row[0] = emptyCel;
        exportedLayers.insert(i);
    }
}

// Receives the finished bytes, so an exception while formatting is raised before the target is
// touched.
void TimeSheetExport::write(const QByteArray& bytes) const
{
    File::writeFileAtomically(path.path(), bytes.constData(), std::size_t(bytes.size()), within);
}

QByteArray TimeSheetExport::ArdBytes() const
{
    const QByteArray nl = "\r\n";
    QByteArray out = "#TimeSheetGrid SheetData" + nl + nl;
    // An estimate of about four bytes per entry plus the header, to limit reallocation; the array
    // still grows if the text is longer.
    out.reserve(qsizetype(frameCount * exportedLayers.size() * 4 + 4096));
    if (!memo.isEmpty())
        out += "*Comment" + nl + utf8(memo) + nl + nl;
    out += "*ParamStart" + nl;
    out += "LayerCount\t" + number(std::uint64_t(exportedLayers.size())) + nl;
    out += "FrameCount\t" + number(frameCount) + nl;
    out += "CmpFps\t" + number(frameRate) + nl;
    out += "SrcWidth\t" + number(sheetSize.width()) + nl;
    out += "SrcHeight\t" + number(sheetSize.height()) + nl;
    out += "PageSec\t" + number(pageSeconds) + nl;
    out += "SrcAspect\t1" + nl + "CmpAspect\t1" + nl + "EmptyCell\t0" + nl;
    out += "TITLE\t" + utf8(title) + nl;
    out += "CUT\t" + utf8(cutName) + nl + nl;
    out += "*CellName" + nl;
    // Numbers the exported layers consecutively instead of by sheet index: if layers 1 and 3 are
    // exported, they become 0 and 1. The data section restarts k at 0 and walks the same set, so
    // its numbers match these names.
    std::uint64_t k = 0;
    for (const std::uint64_t i : exportedLayers)
        out += number(k++) + '\t' + utf8(nameOf(sheet, i)) + nl;
    out += "*CellDataStart" + nl;
    k = 0;
    for (const std::uint64_t i : exportedLayers) {
        out += "*Cell\t" + number(k) + nl;
        const std::vector<QString>& row = rows[std::size_t(i)];
        for (std::size_t f = 0; f < row.size(); ++f) {
            if (row[f].isEmpty())
                continue;
            // Frames count from 1 here, in at least four digits: the first frame is 0001. A frame
            // without a line is a hold.
            appendNumber(out, f + 1, 4);
            out += '\t';
            appendEntry(out, row[f]);
            out += nl;
        }
        out += "*CellEnd\t" + number(k) + nl + nl;
        ++k;
    }
    out += "*End";
    return out;
}

QByteArray TimeSheetExport::ArdjBytes() const
{
    QByteArray out = "{\"caption\": [";
    out.reserve(qsizetype(frameCount * exportedLayers.size() * 4 + 4096));
    bool first = true;
    for (const std::uint64_t i : exportedLayers) {
        // exchange returns true only on the first pass, so the comma goes between items and never
        // before the first.
        if (!std::exchange(first, false))
            out += ',';
        out += jsonString(nameOf(sheet, i));
    }
    out += "],\"cellCount\": " + number(std::uint64_t(exportedLayers.size())) + ",\"cells\": [";
    first = true;
    for (const std::uint64_t i : exportedLayers) {
        if (!std::exchange(first, false))
            out += ',';
        out += '[';
        bool firstPair = true;
        const std::vector<QString>& row = rows[std::size_t(i)];
        for (std::size_t f = 0; f < row.size(); ++f) {
            if (row[f].isEmpty())
                continue;
            if (!std::exchange(firstPair, false))
                out += ',';
            out += '[';
            // Frames count from 0 in this format, unlike ARD. A layer showing cel 1 from the first
            // frame and cel 2 from the fifth becomes [[0,1],[4,2]].
            appendNumber(out, f);
            out += ',';
            appendEntry(out, row[f]);
            out += ']';
        }
        out += ']';
    }
    out += "],\"frameCount\": " + number(frameCount) + ",\"frameRate\": " + number(frameRate) + ",\"sheetName\": ";
    // An untitled sheet takes the file name's stem. Title "A" with cut "12" gives "A, 12".
    QString name = title.isEmpty() ? path.stem().toQString() : title;
    if (!cutName.isEmpty())
        name += QStringLiteral(", ") + cutName;
    out += jsonString(name) + '}';
    return out;
}

QByteArray TimeSheetExport::XpsBytes() const
{
    // Spacing of the ruled lines, in frames. It is 0 for rates below 4, and the loop below tests
    // for that before using it as a divisor.
    const std::uint64_t group = frameRate / 4;
    const QByteArray time = utf8(FormatSheetTime(frameCount, frameRate)) + " .";
    // Throws when the time cannot be converted, which abandons the export before anything is
    // written. The same stamp serves as creation and update time.
    const QByteArray stamp = utf8(FormatExportStamp(changeTime));
    const QByteArray equals = "#" + QByteArray(48, '=');
    const QByteArray hyphens = "#" + QByteArray(48, '-');
    QByteArray out = "nasTIME-SHEET 0.4\n##MAPPING_FILE=\n";
    out.reserve(qsizetype(frameCount * (exportedLayers.size() * 4 + 8) + 4096));
    out += "##TITLE=" + (title.isEmpty() ? QByteArray("noTitle") : utf8(title)) + '\n';
    out += "##SUB_TITLE=noSubTitle\n##OPUS=--\n##SCENE=\n";
    out += "##CUT=" + utf8(cutName) + '\n';
    out += "##TIME=" + time + '\n';
    out += "##TRIN=0 + 00 .,trin\n##TROUT=0 + 00 .,trout\n##CREATE_USER=no-name\n##UPDATE_USER=no-name\n";
    out += "##CREATE_TIME=" + stamp + '\n' + "##UPDATE_TIME=" + stamp + '\n';
    out += "##FRAME_RATE=" + number(frameRate) + '\n' + "#\n" + equals + '\n';
    // Writes one header row: the opening, two tabs, one tab-ended value per exported layer, then
    // the closing bracket. Using the same set as the frame rows keeps the columns aligned.
    auto attribute = [&](const char* opening, auto field) {
        out += QByteArray(opening) + "\t\t";
        for (const std::uint64_t i : exportedLayers)
            out += field(i) + '\t';
        out += "]\n";
    };
    auto sizeOf = [&](std::uint64_t i) { return i < layerSizes.size() ? layerSizes[i] : SIMD::Size(0, 0); };
    attribute("[sizeX", [&](std::uint64_t i) { return number(sizeOf(i).width()); });
    attribute("[sizeY", [&](std::uint64_t i) { return number(sizeOf(i).height()); });
    attribute("[aspect", [](std::uint64_t) { return QByteArray("1"); });
    attribute("[lot", [&](std::uint64_t i) {
        return number(std::uint64_t(sheet.GetLayer(std::int32_t(i)).materialNumbers().size()));
    });
    attribute("[blmtd", [](std::uint64_t) { return QByteArray("wipe"); });
    attribute("[blpos", [](std::uint64_t) { return QByteArray("end"); });
    attribute("[option", [](std::uint64_t) { return QByteArray("timing"); });
    attribute("[link", [](std::uint64_t) { return QByteArray("."); });
    out += "[CELL\tN\t";
    for (const std::uint64_t i : exportedLayers)
        out += utf8(nameOf(sheet, i)) + '\t';
    out += "]\n";
    for (std::uint64_t c = 0; c < frameCount; ++c) {
        // At rate 24 the group is 6: frames 0 and 24 are preceded by the line of equals signs,
        // frames 6, 12 and 18 by the hyphens.
        if (group != 0 && c % group == 0)
            out += (c % frameRate == 0 ? equals : hyphens) + '\n';
        out += ".\t\t";
        for (const std::uint64_t i : exportedLayers) {
            appendEntry(out, rows[std::size_t(i)][std::size_t(c)]);
            out += '\t';
        }
        out += '\n';
    }
    out += equals + "\n[END]\n" + utf8(memo) + '\n';
    return out;
}

// The whole table is a single quoted text: tabs separate the columns and a bare carriage return
// separates the rows, with CR LF only after the closing quote.
QByteArray TimeSheetExport::TshBytes() const
{
    QByteArray out = "\"";
    // Rows are padded to at least 25 tabs, so the estimate counts no fewer than 25 columns.
    out.reserve(qsizetype(frameCount * (std::max<std::size_t>(exportedLayers.size(), 25) * 4 + 2) + 4096));
    std::uint64_t j = 0;
    for (const std::uint64_t i : exportedLayers) {
        out += utf8(nameOf(sheet, i)) + '\t';
        ++j;
    }
    // Fills the unused columns with the letter of their position: after three exported layers the
    // headings go on with D and end at Y.
    for (; j < 25; ++j)
        out += char('A' + j) + QByteArray("\t");
    if (layerCount < 26)
        out += 'Z';
    // Ends the heading row and adds a blank row of 25 tabs before the first frame.
    out += '\r' + QByteArray(25, '\t') + '\r';
    for (std::uint64_t f = 0; f < frameCount; ++f) {
        j = 0;
        for (const std::uint64_t i : exportedLayers) {
            appendEntry(out, rows[std::size_t(i)][std::size_t(f)]);
            out += '\t';
            ++j;
        }
        if (j < 25)
            out += QByteArray(int(25 - j), '\t');
        // The last frame gets no carriage return, because the closing quote follows it directly.
        if (f + 1 < frameCount)
            out += '\r';
    }
    out += "\"\r\n";
    return out;
}

QByteArray TimeSheetExport::CsvBytes() const
{
    const QByteArray nl = "\r\n";
    // The corner cell holds the sheet's length in parentheses, such as "(4 + 04)", and stays "()"
    // when the rate has no time format.
    QByteArray out = "\"(" + utf8(FormatSheetTime(frameCount, frameRate)) + ")\"";
    out.reserve(qsizetype(frameCount * (exportedLayers.size() * 4 + 8) + 4096));
    for (const std::uint64_t i : exportedLayers) {
        QString name = nameOf(sheet, i);
        // A quotation mark inside a quoted CSV field is written twice. The entries below need no
        // quoting, being numbers or the empty-cel text.
        name.replace(u'"', QStringLiteral("\"\""));
        out += ",\"" + utf8(name) + '"';
    }
    out += nl;
    for (std::uint64_t f = 0; f < frameCount; ++f) {
        appendNumber(out, f + 1);
        for (const std::uint64_t i : exportedLayers) {
            out += ',';
            appendEntry(out, rows[std::size_t(i)][std::size_t(f)]);
        }
        out += nl;
    }
    return out;
}

void TimeSheetExport::WriteArd() const { write(ArdBytes()); }
void TimeSheetExport::WriteArdj() const { write(ArdjBytes()); }
void TimeSheetExport::WriteXps() const { write(XpsBytes()); }
void TimeSheetExport::WriteTsh() const { write(TshBytes()); }
void TimeSheetExport::WriteCsv() const { write(CsvBytes()); }

void AskOpenInFileManager(QString message, const fos::wpath_class& path)
{
    message += u'\n' + LoadStringToWstr(IDS_OPEN_FILE_MANAGER_TO_CHECK);
    if (ShowMessageBox(message, MB_YESNO, 0, MessageBoxPos_CenterActive, QPoint(0, 0)) == IDYES)
        OS::openFiler(path.toQString());
}

// Answers true only when the file was written. A bad format or path returns false without a
// message and before the sheet is changed, so nothing has to be restored there.
bool TimeSheetData::Export(const fos::wpath_class& path, const std::int64_t& changeTime, std::int32_t format,
                           const File::Bound& within)
{
    const std::int32_t kind = imageKind_;
    if (format < 0 || format > 4 || path.empty())
        return false;
    // Refuses a bare file name, which has neither a parent directory nor a drive part.
    if (path.parent_path().empty() && path.drv_path().empty())
        return false;
    QString errorText;
    bool exported = false;
    const bool ran = RunInErrorLadder(errorText, {sourceName, 790, {}, path.toQString()}, [&] {
        // The kind, the layers' images and the sheet size must be brought up to date before the
        // table is constructed, because its constructor copies the sizes.
        imageKind_ = 1;
        for (TimeSheetLayer& layer : layers_)
            layer.RefreshImages();
        UpdateSheetSize();
        const TimeSheetExport table(path, changeTime, *this, format == 2 ? QStringLiteral("X") : QStringLiteral("0"),
                                    within);
        if (table.rows.empty() || table.exportedLayers.empty()) {
            ShowMessageBox(IDS_SHEET_NO_VALID_CELS, MB_OK, boxIconForType, MessageBoxPos_CenterActive, QPoint(0, 0));
            // Leaves the lambda only: ran is then true and exported false, so the function returns
            // false without adding a second message.
            return;
        }
        switch (format) {
        case 0: table.WriteArd(); break;
        case 1: table.WriteArdj(); break;
        case 2: table.WriteXps(); break;
        case 3: table.WriteTsh(); break;
        default: table.WriteCsv(); break;
        }
        exported = true;
    });
    // Runs after success, failure and the no-cels case alike, so the sheet does not stay in the
    // export's image kind. It also comes before the dialogs below.
    SetImageKind(kind);
    if (!ran) {
        theErrDlg.Append(IDS_SHEET_EXPORT_ERRORS, errorText);
        return false;
    }
    if (!exported)
        return false;
    AskOpenInFileManager(LoadStringToWstr(IDS_EXPORT_FINISHED) + QStringLiteral("\n\n") +
                             LoadStringToWstr(IDS_TIME_SHEET_FILE) + QStringLiteral("\n  ") + path.toQString() + u'\n',
                         path);
    return true;
}

} // namespace Kestrova
