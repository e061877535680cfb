/*
 * Reads and writes lists of named colours as comma-separated text, and drops a popup menu under a
 * button. Loading passes each line from the reader to the parser, which splits it into fields and
 * takes the last one as the hexadecimal colour. The loader builds new lists beside the caller's
 * and swaps them in at the end. Loading and saving share one set of file-dialog settings, and both
 * run inside an error wrapper, so a thrown failure leaves their result at 0. Colours and names are
 * parallel lists: entry i of one belongs to entry i of the other.
 */
#include "main/color_key_list.h"

#include "common/app/app_base.h"
#include "common/error/error_msg_dlg.h"
#include "common/error/ladder.h"
#include "common/error/message_box.h"
#include "common/property/file_dialog.h"
#include "common/property/main.h"
#include "common/strings/string_table.h"
#include "common/ui/file_dialogs.h"

#include "afx/obj/exception.h"
#include "afx/wnd/menu.h"
#include "afx/wnd/wnd.h"
#include "resource_ids.h"

#include <QMenu>
#include <QWidget>

#include <set>
#include <utility>

namespace Kestrova {

namespace {

constexpr const char* sourceName = "src\\main\\extern";
constexpr UINT tpmRightAlign = 8;
constexpr unsigned noColor = 0xFFFFFFFFu;

// "%x" as the C library reads it: blanks, an optional "0x", then hex
// digits up to the first other character; no digit leaves noColor. More
// digits than a word holds read as noColor too (it is no colour).
unsigned readHex(const QString& text)
{
    qsizetype i = 0;
    while (i < text.size() && text[i].isSpace())
        ++i;
    // The prefix is skipped only when something follows it: "0x" alone reads as the digit 0 and
    // stops at the x, giving 0, while "0xg" has no digit after the prefix and gives noColor.
    if (i + 2 < text.size() && text[i] == u'0' && (text[i + 1] == u'x' || text[i + 1] == u'X'))
        i += 2;
    bool anyDigit = false;
    int significant = 0;
    std::uint64_t value = 0;
    for (; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        const int digit = c >= u'0' && c <= u'9'   ? c - u'0'
                          : c >= u'a' && c <= u'f' ? c - u'a' + 10
                          : c >= u'A' && c <= u'F' ? c - u'A' + 10
                                                   : -1;
        if (digit < 0)
            break;
        anyDigit = true;
        // Leading zeros count as digits found but not towards the limit of eight, so
        // "0000000000ff" still reads as 0xff.
        if (value == 0 && digit == 0)
            continue;
        if (++significant > 8)
            return noColor;
        value = value * 16 + unsigned(digit);
    }
    return anyDigit ? unsigned(value) : noColor;
}

QString quoted(const QString& text)
{
    QString doubled = text;
    doubled.replace(u'"', QStringLiteral("\"\""));
    return u'"' + doubled + u'"';
}

} // namespace

Property::FileDialogSection& colorKeyListSection()
{
    static Property::FileDialogSection section = [] {
        Property::FileDialogSection made(QStringLiteral("ColorKeyList"), QStringLiteral("CSV (*.csv);;* (*)"),
                                         QStringLiteral("csv"));
        return made;
    }();
    // A second static ties the registration to the first call, after the section is built; later
    // calls only return the same object.
    static const bool registered = (Property::theProp.addSection(section), true);
    Q_UNUSED(registered);
    return section;
}

// The counter is added to, not reset, so the caller sets its start value. A line holding only
// blanks is not empty: it goes to the parser, which throws.
int ReadColorCsvLine(CStdioFile& file, QString& title, QString& name, unsigned& color, int& lineCounter)
{
    QString line;
    do {
        if (!file.ReadString(line))
            return 0;
        ++lineCounter;
    } while (line.isEmpty());
    ParseColorCsvLine(line, title, name, color);
    return 1;
}

// The number of commas outside quotes decides the form: one means name and colour, two mean title,
// name and colour. For example "Skin, light","ff8040" has one such comma and gives the name Skin,
// light with colour 0xff8040. On a throw, title and name keep their old values but color has
// already been overwritten.
void ParseColorCsvLine(const QString& line, QString& title, QString& name, unsigned& color)
{
    // At most three fields. A quote opens or closes a quoted part and is
    // dropped; inside one a comma is text and a doubled quote is one quote.
    QString fields[3];
    int commas = 0;
    bool inQuotes = false;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const QChar c = line[i];
        if (c == u'"') {
            if (inQuotes && i + 1 < line.size() && line[i + 1] == u'"') {
                fields[std::min(commas, 2)] += c;
                ++i;
            } else {
                // Quotes may open in mid-field: ab"c,d"e reads as abc,de. A quote left open turns
                // the later commas into text, so "Skin,ff8040 without its closing quote counts no
                // comma and is refused.
                inQuotes = !inQuotes;
            }
        } else if (c == u',' && !inQuotes) {
            // A third comma ends the scan with a count that neither form below accepts.
            if (++commas == 3)
                break;
        } else {
            fields[commas] += c;
        }
    }
    // The limit of 0x1000000 below keeps colours to 24 bits and also turns away noColor, so an
    // unreadable colour ends in the exception.
    color = commas < 3 ? readHex(fields[commas]) : noColor;
    if (commas == 1 && color < 0x1000000) {
        title = QStringLiteral("(no title)");
        name = fields[0];
        return;
    }
    if (commas == 2 && color < 0x1000000) {
        title = fields[0];
        name = fields[1];
        return;
    }
    AfxThrowArchiveException(CArchiveException::badIndex, LoadStringToWstr(IDS_PALETTE_FILE));
}

int LoadColorKeyList(std::vector<std::uint32_t>& colors, QStringList& names, int keepColor, const QString& keepName,
                     CWnd* parent)
{
    int result = 0;
    RunInErrorLadderBox({sourceName, __LINE__, {}, {}}, [&] {
        fos::wpath_class path;
        if (!Dialog::openFile(path, colorKeyListSection(), LoadStringToWstr(IDS_PALETTE_OPEN_TITLE), parent))
            return;
        const int answer = ShowMessageBox(IDS_PALETTE_ASK_APPEND, MB_YESNO);
        if (answer != IDYES && answer != IDNO)
            return;
        // The file is read whole before the lists change, so a bad line
        // leaves them as they were.
        std::vector<std::uint32_t> newColors;
        QStringList newNames;
        if (answer == IDYES) {
            newColors = colors;
            newNames = names;
        } else if (keepColor != -1 && !keepName.isEmpty()) {
            newColors.push_back(std::uint32_t(keepColor));
            newNames.push_back(keepName);
        }
        // The key is the pair, so one colour under two names stays as two entries. Only lines from
        // the file are checked against it; repeats already in the list remain.
        std::set<std::pair<std::uint32_t, QString>> present;
        for (std::size_t i = 0; i < newColors.size() && qsizetype(i) < newNames.size(); ++i)
            present.emplace(newColors[i], newNames[qsizetype(i)]);

        CStdioFile file;
        CFileException error;
        if (!file.Open(path.toQString(), CFile::modeRead | CFile::shareExclusive | CFile::typeText,
                       CStdioFile::Encoding::SystemCodePage, &error))
            AfxThrowFileException(error.m_cause, error.m_lOsError, path.toQString());
        QString title;
        QString name;
        unsigned color = 0;
        int lines = 0;
        // The title is read but not stored: a three-field line adds just its name and colour.
        while (ReadColorCsvLine(file, title, name, color, lines))
            if (present.emplace(color, name).second) {
                newColors.push_back(color);
                newNames.push_back(name);
            }
        file.Close();
        colors = std::move(newColors);
        names = std::move(newNames);
        result = 1;
    });
    return result;
}

int SaveColorKeyList(const std::vector<std::uint32_t>& colors, const QStringList& names, CWnd* parent)
{
    int result = 0;
    RunInErrorLadderBox({sourceName, __LINE__, {}, {}}, [&] {
        fos::wpath_class path;
        if (!Dialog::saveFile(path, colorKeyListSection(), LoadStringToWstr(IDS_PALETTE_SAVE_TITLE), parent))
            return;
        CStdioFile file;
        CFileException error;
        if (!file.Open(path.toQString(), CFile::modeCreate | CFile::modeWrite | CFile::shareExclusive | CFile::typeText,
                       CStdioFile::Encoding::SystemCodePage, &error))
            AfxThrowFileException(error.m_cause, error.m_lOsError, path.toQString());
        // If the lists differ in length, the surplus entries of the longer one are not written.
        const std::size_t count = std::min(colors.size(), std::size_t(names.size()));
        // The colour is written without padding: the name Red "A" with 0x0000ff becomes "Red
        // ""A""","ff", which the parser reads back to the same pair.
        for (std::size_t i = 0; i < count; ++i)
            file.WriteString(quoted(names[qsizetype(i)]) + u',' + quoted(QString::number(colors[i], 16)) + u'\n');
        const qsizetype replaced = file.replacedCharacters();
        file.Close();
        // Replaced characters are reported but do not fail the save; the result is still 1.
        if (replaced > 0)
            theErrDlg.Append(IDS_PALETTE_SAVE_TITLE,
                             path.toQString() + QStringLiteral("\n%1 文字はこのファイルの文字コード (CP932) "
                                                               "で表せないため「?」として書き出しました。")
                                                    .arg(replaced));
        result = 1;
    });
    return result;
}

void ShowMenuBelow(CWnd* button, CMenu* menu, CWnd* owner)
{
    RunInErrorLadderBox({sourceName, __LINE__, {}, {}}, [&] {
        QWidget* widget = button ? button->widget() : nullptr;
        if (!widget)
            return;
        const bool rightAligned = widget->layoutDirection() == Qt::RightToLeft;
        // For a button 80 wide and 24 high the point is (0, 23), or (80, 23) when right-aligned,
        // in the button's own coordinates. With a menu 120 wide, the right-aligned popup then
        // starts 120 to the left of that point on the screen.
        const QRect client = widget->rect();
        // QRect's right and bottom are the last pixel inside; the point lies
        // just past them, as a client rectangle's right and bottom do.
        const QPoint point =
            rightAligned ? QPoint(client.right() + 1, client.bottom()) : QPoint(client.left(), client.bottom());
        if (!menu)
            return;
        QPoint screen = widget->mapToGlobal(point);
        // Qt places a popup by its top-left corner: a right-aligned drop
        // starts one menu width to the left.
        if (rightAligned && menu->menu())
            screen.rx() -= menu->menu()->sizeHint().width();
        CWnd* target = owner ? owner : AfxGetApp() ? AfxGetApp()->GetMainWnd() : nullptr;
        AppBase::TrackPopupMenu(*menu, CPoint{screen.x(), screen.y()}, target, rightAligned ? tpmRightAlign : 0);
    });
}

} // namespace Kestrova
