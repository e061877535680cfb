// The five exchange formats of a sheet (".ard", ".ardj", ".xps", ".tsh",
// ".csv"): one table of entry texts, layer by frame, built from the sheet,
// and one writer per format that reads only the table. Every writer makes
// the whole file as UTF-8 (no byte-order mark) in memory and replaces the
// target through a temporary file, so a failure leaves the old file.
#pragma once

#include "common/file/file.h"
#include "common/fos/wpath.h"
#include "lib/simd/coordinate/coordinate_i32x4.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <set>
#include <vector>

namespace Kestrova {

class TimeSheetData;

class TimeSheetExport {
public:
    // emptyCel: the text of an empty cel ("X" in ".xps", else "0").
    // within: the bound the file is written in (File::AtomicFile).
    TimeSheetExport(const fos::wpath_class& path, std::int64_t changeTime, const TimeSheetData& sheet,
                    const QString& emptyCel, const File::Bound& within);

    // The file's bytes in each format.
    QByteArray ArdBytes() const;
    QByteArray ArdjBytes() const;
    QByteArray XpsBytes() const;
    QByteArray TshBytes() const;
    QByteArray CsvBytes() const;

    // Write the bytes to the path; throw File::WriteError.
    void WriteArd() const;
    void WriteArdj() const;
    void WriteXps() const;
    void WriteTsh() const;
    void WriteCsv() const;

    fos::wpath_class path;
    File::Bound within;
    std::int64_t changeTime = 0;
    const TimeSheetData& sheet;
    std::uint64_t layerCount = 0;
    std::uint64_t frameCount = 0;
    std::uint64_t frameRate = 0;
    std::uint64_t pageSeconds = 0;
    QString title;
    QString cutName;
    QString memo;
    SIMD::Size sheetSize{0, 0};
    std::vector<SIMD::Size> layerSizes;
    std::vector<std::vector<QString>> rows;
    std::set<std::uint64_t> exportedLayers;

private:
    void write(const QByteArray& bytes) const;
};

// "s + ff": seconds and frames, the frames with as many digits as the
// frame rate has; empty for a rate of 0 or 1000 and above.
QString FormatSheetTime(std::uint64_t frameCount, std::uint64_t frameRate);
// Adds the question whether to open the file manager; opens it on yes.
void AskOpenInFileManager(QString message, const fos::wpath_class& path);
// "2024/05/07 9:5:3": the local time of seconds since 1970, the hour,
// minute and second without leading zeros. Throws std::runtime_error when
// the time cannot be converted.
QString FormatExportStamp(std::int64_t seconds);

} // namespace Kestrova
