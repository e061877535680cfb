// The compressor chooser and MovieSettings::ChooseCompressor.
#include "time_sheet/compressor_chooser.h"

#include "afx/app/winapp.h"
#include "afx/wnd/wnd.h"
#include "common/strings/string_table.h"
#include "common/video/avi_codecs.h"
#include "os/video/avi_writer.h"
#include "time_sheet/movie_encoder.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QSpinBox>
#include <QVBoxLayout>

#include "resource_ids.h"
#include <climits>

namespace Kestrova {

namespace {

// Builds the list of codec choices, lets the user pick one in a modal dialog and writes the pick
// back into a MovieSettings. ChooseCompressor constructs the dialog from the current record, runs
// the installed hook or exec, and calls ApplyTo only on Accepted. A row of the combo box and an
// entry of choices_ share one index, so the list has to be filled in entry order and left
// unsorted. The hook is a single static for the whole process, swapped through SetHook.
CompressorChooserDlg::Hook& chooserHook()
{
    static CompressorChooserDlg::Hook hook;
    return hook;
}

// Folds only ASCII a to z, one byte at a time, so "mp4v" and "MP4V" give the same code; other
// bytes pass unchanged.
std::uint32_t upperCode(std::uint32_t codec)
{
    std::uint32_t out = 0;
    for (int i = 0; i < 4; ++i) {
        char c = char((codec >> (8 * i)) & 0xFF);
        if (c >= 'a' && c <= 'z')
            c = char(c - 'a' + 'A');
        // Going through uint8_t keeps a negative char from sign-extending over the higher bytes.
        out |= std::uint32_t(std::uint8_t(c)) << (8 * i);
    }
    return out;
}

} // namespace

// The lowest byte is the first character: 0x7634706D gives "mp4v".
QString CodecText(std::uint32_t codec)
{
    QString text;
    for (int i = 0; i < 4; ++i)
        text += QLatin1Char(char((codec >> (8 * i)) & 0xFF));
    return text;
}

CompressorChoices::CompressorChoices()
{
    // Has to stay entry 0: IndexOf returns 0 as its fallback and searches from 1. It also keeps
    // entries_ from ever being empty, which SelectEntry and selectedEntry rely on.
    entries_.push_back({LoadStringToWstr(IDS_MOVIE_ALL_FRAMES_UNCOMPRESSED), kMovieCodecDib, false, false, false});
    // Without the movie library only the uncompressed entry is offered; the
    // movie then says why it cannot be made.
    std::vector<OS::Video::AviEncoderInfo> encoders;
    try {
        encoders = Video::aviCodecs().encoders();
    } catch (const OS::Video::VideoError&) {
    }
    for (const OS::Video::AviEncoderInfo& e : encoders)
        entries_.push_back({QString::fromStdString(e.longName) + QStringLiteral(" (") + CodecText(e.codec) + u')',
                            e.codec, e.usesQuality, e.usesKeyFrames, e.usesDataRate});
}

std::size_t CompressorChoices::IndexOf(std::uint32_t codec) const
{
    if (IsUncompressedCode(codec))
        return 0;
    for (std::size_t i = 1; i < entries_.size(); ++i) {
        if (upperCode(entries_[i].codec) == upperCode(codec))
            return i;
    }
    // A code of another spelling that selects one of the encoders.
    std::optional<OS::Video::AviEncoderInfo> encoder;
    // With entry 0 alone there is nothing to match, so the library is not asked.
    if (entries_.size() > 1)
        encoder = Video::aviCodecs().encoderForCode(codec);
    if (encoder) {
        for (std::size_t i = 1; i < entries_.size(); ++i) {
            // The " (" ends the name, so an encoder "Foo" does not match the label of "Foo Pro
            // (...)".
            if (entries_[i].label.startsWith(QString::fromStdString(encoder->longName) + QStringLiteral(" (")))
                return i;
        }
    }
    return 0;
}

CompressorChooserDlg::CompressorChooserDlg(const MovieSettings& settings, QWidget* owner) : QDialog(owner)
{
    setWindowTitle(QString::fromUtf8("ビデオの圧縮"));
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    list_ = new QComboBox(this);
    for (const CompressorEntry& e : choices_.entries())
        list_->addItem(e.label);
    form->addRow(QString::fromUtf8("圧縮プログラム"), list_);
    quality_ = new QSpinBox(this);
    // A spin box shows its special text at the minimum, so -1 reads as the default here, as 0 does
    // in the two fields below.
    quality_->setRange(-1, 10000);
    quality_->setSpecialValueText(QString::fromUtf8("既定"));
    form->addRow(QString::fromUtf8("品質 (0～10000)"), quality_);
    keyFrames_ = new QSpinBox(this);
    keyFrames_->setRange(0, 32689);
    keyFrames_->setSpecialValueText(QString::fromUtf8("既定"));
    form->addRow(QString::fromUtf8("キーフレーム間隔 (フレーム)"), keyFrames_);
    dataRate_ = new QSpinBox(this);
    dataRate_->setRange(0, INT_MAX);
    dataRate_->setSpecialValueText(QString::fromUtf8("指定なし"));
    form->addRow(QString::fromUtf8("データレート (バイト/秒)"), dataRate_);
    layout->addLayout(form);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // Values under a minimum become that minimum, and the spin box clamps those over its maximum,
    // so an accepted dialog can write back another number than the record held.
    quality_->setValue(std::max(settings.quality, -1));
    keyFrames_->setValue(std::max(settings.keyFrameInterval, 0));
    dataRate_->setValue(std::max(settings.dataRate, 0));
    SelectEntry(choices_.IndexOf(settings.codec));
    connect(list_, &QComboBox::currentIndexChanged, this, [this] { showFields(); });
}

void CompressorChooserDlg::SelectEntry(std::size_t index)
{
    list_->setCurrentIndex(int(std::min(index, choices_.entries().size() - 1)));
    // Called directly because setCurrentIndex emits nothing when the index stays the same, and the
    // constructor selects before it connects the signal.
    showFields();
}

// A combo box without a current row reports -1, taken here as entry 0.
std::size_t CompressorChooserDlg::selectedEntry() const { return std::size_t(std::max(list_->currentIndex(), 0)); }

void CompressorChooserDlg::showFields()
{
    const CompressorEntry& e = choices_.entries()[selectedEntry()];
    quality_->setEnabled(e.usesQuality);
    keyFrames_->setEnabled(e.usesKeyFrames);
    dataRate_->setEnabled(e.usesDataRate);
}

// Takes the values of disabled fields too, so a number the chosen encoder does not use is still
// kept in the record.
void CompressorChooserDlg::ApplyTo(MovieSettings& settings) const
{
    const CompressorEntry& e = choices_.entries()[selectedEntry()];
    settings.codec = e.codec;
    settings.quality = quality_->value();
    settings.keyFrameInterval = keyFrames_->value();
    settings.dataRate = dataRate_->value();
}

// Hands back the hook it replaces, so a caller can put it back afterwards.
CompressorChooserDlg::Hook CompressorChooserDlg::SetHook(Hook hook)
{
    Hook previous = std::move(chooserHook());
    chooserHook() = std::move(hook);
    return previous;
}

bool MovieSettings::ChooseCompressor(QWidget* owner)
{
    if (owner == nullptr) {
        if (CWinApp* app = AfxGetApp(); app && app->GetMainWnd())
            owner = app->GetMainWnd()->widget();
    }
    CompressorChooserDlg dialog(*this, owner);
    // The hook's return value is read like that of exec: anything but Accepted leaves the record
    // untouched.
    const int result = chooserHook() ? chooserHook()(dialog) : dialog.exec();
    if (result != QDialog::Accepted)
        return false;
    dialog.ApplyTo(*this);
    return true;
}

} // namespace Kestrova
