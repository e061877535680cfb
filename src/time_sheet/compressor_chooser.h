// The compressor chooser of a movie record: "全フレーム（未圧縮）" first,
// then every encoder the AVI writer can use, by long name and FourCC, with
// quality, key-frame interval and data rate where the encoder uses them.
// CompressorChoices holds the rules (tested without a window); the
// QDialog only shows them.
#pragma once

#include "time_sheet/movie_settings.h"

#include <QDialog>
#include <QString>

#include <cstdint>
#include <functional>
#include <vector>

class QComboBox;
class QSpinBox;

namespace Kestrova {

struct CompressorEntry {
    QString label;
    std::uint32_t codec = 0;
    bool usesQuality = false;
    bool usesKeyFrames = false;
    bool usesDataRate = false;
};

class CompressorChoices {
public:
    CompressorChoices();
    const std::vector<CompressorEntry>& entries() const { return entries_; }
    // The entry of a code (FourCCs compare without case); 0, uncompressed,
    // for codes no entry has.
    std::size_t IndexOf(std::uint32_t codec) const;

private:
    std::vector<CompressorEntry> entries_;
};

// "mp4v": the four characters of a code.
QString CodecText(std::uint32_t codec);

class CompressorChooserDlg : public QDialog {
public:
    CompressorChooserDlg(const MovieSettings& settings, QWidget* owner);
    // The record with the shown choice.
    void ApplyTo(MovieSettings& settings) const;
    // Shows the entry at index (its fields enabled as it uses them).
    void SelectEntry(std::size_t index);
    std::size_t selectedEntry() const;

    // Runs the dialog in place of exec (tests); none: exec.
    using Hook = std::function<int(CompressorChooserDlg&)>;
    static Hook SetHook(Hook hook);

private:
    void showFields();

    CompressorChoices choices_;
    QComboBox* list_ = nullptr;
    QSpinBox* quality_ = nullptr;
    QSpinBox* keyFrames_ = nullptr;
    QSpinBox* dataRate_ = nullptr;
};

} // namespace Kestrova
