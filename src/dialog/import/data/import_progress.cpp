/*
 * Writes the trace log lines of an import and passes its progress on to an optional dialog. The
 * log writers build a whole line in memory and hand it over in one fwrite. step and SetStatus hold
 * the shared lock while they touch the dialog or the status text, whereas goOn reads its two stop
 * signals without it.
 */
#include "dialog/import/data/import_progress.h"

#include "common/error/progress_dlg.h"
#include "common/strings/text.h"

#include <clocale>
#include <cwchar>
#include <string>
#include <vector>

namespace Kestrova {

void writeLogNumber(std::FILE* log, const char* tag, std::uint32_t number)
{
    if (!log)
        return;
    const std::string line = std::string(tag) + "(" + std::to_string(number) + ")\r\n";
    std::fwrite(line.data(), 1, line.size(), log);
}

void writeLogText(std::FILE* log, const QString& text)
{
    if (!log || text.isEmpty())
        return;
    const std::wstring wide = text.toStdWString();
    std::mbstate_t state{};
    const wchar_t* src = wide.c_str();
    // MB_CUR_MAX is the most bytes one character can take, so this is the worst case plus the
    // terminator: 10 characters at 4 bytes each give 41.
    std::vector<char> buffer(MB_CUR_MAX * wide.size() + 1);
    const std::size_t n = std::wcsrtombs(buffer.data(), &src, buffer.size(), &state);
    if (n == std::size_t(-1) || n == 0)
        return;
    std::string line(buffer.data(), n);
    line += "\r\n";
    std::fwrite(line.data(), 1, line.size(), log);
}

void writeLogSeparator(std::FILE* log)
{
    if (!log)
        return;
    std::string line(38, '-');
    line += "\r\n";
    std::fwrite(line.data(), 1, line.size(), log);
}

// Takes no lock itself; SetStatus holds one around the call. With id 0 the old text is kept and
// only shown again.
void setProgressStatus(ProgressDlg* dialog, QString& status, const QString& prefix, unsigned id)
{
    if (id != 0)
        status = prefix + QLatin1Char(' ') + to_wstring(id);
    if (dialog && dialog->HasWindow())
        dialog->SetStatus(status, true);
}

ImportProgress::ImportProgress(const std::atomic<std::uint8_t>* runFlag, std::mutex* lock, QString* status,
                               QString* errorText, QString* prefix, std::FILE* log, ProgressDlg* dialog)
    : runFlag_(runFlag), lock_(lock), status_(status), errorText_(errorText), prefix_(prefix), log_(log),
      dialog_(dialog)
{
}

void ImportProgress::step(const std::int32_t& count)
{
    if (!dialog_)
        return;
    std::lock_guard<std::mutex> hold(*lock_);
    if (count < 2)
        dialog_->StepIt();
    else
        dialog_->OffsetPos(count);
}

bool ImportProgress::goOn()
{
    if (dialog_ && dialog_->IsCancel())
        return false;
    // A null flag counts as a stop. The flag is only polled, so relaxed order is enough.
    return runFlag_ && runFlag_->load(std::memory_order_relaxed) != 0;
}

void ImportProgress::SetStatus(unsigned id)
{
    if (id == 0)
        return;
    std::lock_guard<std::mutex> hold(*lock_);
    setProgressStatus(dialog_, *status_, *prefix_, id);
}

} // namespace Kestrova
