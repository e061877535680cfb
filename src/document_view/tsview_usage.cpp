/*
 * Builds an HTML help page in memory and shows it in every registered view. A page build walks the
 * template text, copies what lies between markers, and puts a style block or table rows in place
 * of each known marker. Rows come from fixed command lists, with the key texts looked up at build
 * time, so a page already shown goes stale until it is built again. Views enter a process-wide set
 * once their window is created and leave it on destruction, which lets a refresh build the page
 * once and hand the same text to all of them.
 */
#include "document_view/tsview_usage.h"

#include "afx/cmd/message_map.h"
#include "afx/res/keyboard_manager.h"
#include "afx/res/resources.h"
#include "common/error/ladder.h"
#include "common/os/font.h"
#include "common/property/main.h"
#include "common/strings/string_table.h"
#include "resource_ids.h"

#include <QFile>
#include <QTextBrowser>

#include <algorithm>
#include <cstdlib>
#include <set>

namespace Kestrova {

namespace {

constexpr const char* sourceName = "src\\document_view\\tsview_usage";
constexpr unsigned mainTable = 256;

// The set holds plain pointers and owns nothing. CreateChild inserts and the destructor erases, so
// an entry does not outlive its view. The function-local static is constructed on first use,
// whichever caller comes first.
std::set<TsViewUsage*>& views()
{
    static std::set<TsViewUsage*> live;
    return live;
}

// The command lists of the page's markers, each ending in 0.
constexpr unsigned settingsList[] = {ID_SHEET_SETTINGS, ID_SHEET_EMPTY_CEL_BACKGROUND, 0};
// The order of the IDs is the order of the rows on the page.
constexpr unsigned cursorList[] = {ID_SHEET_MOVE_UP,         ID_SHEET_MOVE_DOWN,    ID_SHEET_MOVE_LEFT,
                                   ID_SHEET_MOVE_RIGHT,      ID_SHEET_MOVE_PAGE_UP, ID_SHEET_MOVE_PAGE_DOWN,
                                   ID_SHEET_MOVE_HOME,       ID_SHEET_MOVE_END,     ID_SHEET_MOVE_UP_FIXED,
                                   ID_SHEET_MOVE_DOWN_FIXED, ID_SHEET_GO_TO_ROW,    0};
constexpr unsigned selectList[] = {ID_SELECT_ALL,
                                   ID_SELECTION_RELEASE,
                                   ID_SHEET_EXTEND_UP,
                                   ID_SHEET_EXTEND_DOWN,
                                   ID_SHEET_EXTEND_LEFT,
                                   ID_SHEET_EXTEND_RIGHT,
                                   ID_SHEET_EXTEND_PAGE_UP,
                                   ID_SHEET_EXTEND_PAGE_DOWN,
                                   ID_SHEET_EXTEND_HOME,
                                   ID_SHEET_EXTEND_END,
                                   ID_SHEET_SELECT_LAYER,
                                   ID_SHEET_SELECT_CEL_RUN,
                                   ID_SHEET_SELECT_COMBINATION_RUN,
                                   ID_SHEET_SELECT_TO_PREVIOUS_NUMBER,
                                   ID_SHEET_SELECT_TO_NEXT_NUMBER,
                                   ID_SHEET_SELECTION_DOUBLE,
                                   ID_SHEET_SELECTION_HALVE,
                                   ID_SHEET_SELECT_HEIGHT_1,
                                   ID_SHEET_SELECT_HEIGHT_2,
                                   ID_SHEET_SELECT_HEIGHT_3,
                                   ID_SHEET_SELECT_HEIGHT_4,
                                   ID_SHEET_SELECT_HEIGHT_5,
                                   ID_SHEET_SELECT_HEIGHT_6,
                                   ID_SHEET_SELECT_HEIGHT_7,
                                   ID_SHEET_SELECT_HEIGHT_8,
                                   ID_SHEET_SELECT_HEIGHT_9,
                                   0};
// A command may stand in several lists: the two select-to-number commands are in selectList as
// well. Each marker is expanded on its own, so such a command gets a row under both.
constexpr unsigned imageList[] = {ID_PREVIOUS_NUMBER,       ID_SHEET_SELECT_TO_PREVIOUS_NUMBER,
                                  ID_NEXT_NUMBER,           ID_SHEET_SELECT_TO_NEXT_NUMBER,
                                  ID_SHEET_ENCODE_AND_PLAY, 0};
constexpr unsigned layerList[] = {ID_SHEET_SELECT_LAYER,
                                  ID_SHEET_LAYER_SHOW,
                                  ID_SHEET_LAYER_HIDE,
                                  ID_SHEET_LAYER_INSERT_LEFT,
                                  ID_SHEET_LAYER_INSERT_RIGHT,
                                  ID_SHEET_LAYER_DELETE,
                                  0};
constexpr unsigned undoList[] = {ID_EDIT_UNDO, ID_EDIT_REDO, 0};
constexpr unsigned copyList[] = {ID_EDIT_CUT,
                                 ID_EDIT_COPY,
                                 ID_EDIT_PASTE,
                                 ID_EDIT_COPY_SELECTION,
                                 ID_EDIT_PASTE_SELECTION,
                                 ID_EDIT_CLEAR_CLIPBOARD,
                                 0};
constexpr unsigned inputList[] = {ID_SHEET_ESCAPE,    ID_SHEET_BACKSPACE,    ID_SHEET_ENTER,
                                  ID_SHEET_SET_EMPTY, ID_SHEET_SET_CONTINUE, ID_SHEET_INCREMENT,
                                  ID_SHEET_DECREMENT, ID_SHEET_REPEAT_INPUT, 0};
constexpr unsigned insertList[] = {ID_SHEET_INSERT_CEL,     ID_SHEET_INSERT_ROWS_1,  ID_SHEET_INSERT_ROWS_2,
                                   ID_SHEET_INSERT_ROWS_3,  ID_SHEET_INSERT_ROWS_6,  ID_SHEET_INSERT_ROWS_9,
                                   ID_SHEET_INSERT_ROWS_12, ID_SHEET_INSERT_ROWS_18, ID_SHEET_INSERT_ROWS_24,
                                   ID_SHEET_INSERT_ROWS,    ID_SHEET_DELETE_CEL,     0};
constexpr unsigned otherList[] = {ID_FILE_OPEN, ID_FILE_SAVE, ID_FILE_SAVE_ALL, ID_FILE_CLOSE, ID_FILE_CLOSE_ALL, 0};

struct Marker {
    const char* name;
    const unsigned* commands;
};
// Names are compared whole and with case, so a marker with blanks around its name matches nothing
// here. The name "style" is not in the table because BuildPage handles it first.
constexpr Marker markers[] = {{"settings", settingsList}, {"cursor", cursorList}, {"select", selectList},
                              {"image", imageList},       {"layer", layerList},   {"undo", undoList},
                              {"copy", copyList},         {"input", inputList},   {"insert", insertList},
                              {"other", otherList}};

// An empty result stands both for a missing table and for a command without a key; ShortcutRows
// treats the two alike.
QString keysOf(unsigned table, unsigned command)
{
    const auto* keys = CKeyboardManager::TableInForce(table, AfxLoadAccelerators(table));
    return keys ? CKeyboardManager::FindDefaultAccelerator(*keys, command) : QString();
}

// The time-sheet colour n of the page (setting n + 1).
std::uint32_t tsColor(int n) { return Property::theProp.tsColor.color(n + 1); }

QString styleBlock()
{
    const int menuHeight = Property::SetUpData::defaultFonts().lfMenuFont.lfHeight;
    const int percent = TsViewUsage::FontPercent(OS::Font::g_panelHeight, OS::Font::g_panelPoint, menuHeight);
    const QString face = QString::fromStdWString(OS::Font::g_regularName);
    const QString i8(8, u' '), i12(12, u' ');
    QString s = QStringLiteral("    <style type = \"text/css\">\n\n");
    // Appends one CSS rule to s, so the order of the calls below is the order of the rules in the
    // page.
    auto rule = [&](const char* selector, const QStringList& lines) {
        s += i8 + QString::fromLatin1(selector) + QStringLiteral(" {\n");
        for (const QString& line : lines)
            s += i12 + line + u'\n';
        s += i8 + QStringLiteral("}\n\n");
    };
    // n counts from 0 while the settings count from 1: c(12) reads setting 13. The optional second
    // argument lightens each channel.
    const auto c = [](int n, std::uint32_t add = 0) { return TsViewUsage::ColorToHtml(tsColor(n), add); };
    rule(".b", {QStringLiteral("color: ") + c(12) + u';', QStringLiteral("background-color: ") + c(0) + u';',
                QStringLiteral("font: %1% \"%2\"").arg(percent).arg(face.toHtmlEscaped())});
    rule(".h", {QStringLiteral("text-align: center;"), QStringLiteral("border-width: 1px;"),
                QStringLiteral("border-width : 2px;"), QStringLiteral("border-style : solid;"),
                QStringLiteral("padding : 5px;"), QStringLiteral("color: ") + c(10) + u';',
                QStringLiteral("border-color : ") + c(11) + u';',
                QStringLiteral("background-color: ") + c(2, 0x202020) + u';'});
    rule(".c", {QStringLiteral("color: ") + c(10) + u';'});
    // The third character of the selector is the class digit. Class l1 gets the background raised
    // by 8 per channel and l2 the plain colour, which gives the striping that ShortcutRows selects
    // by row.
    for (const char* selector : {".l1", ".l2"})
        rule(selector, {QStringLiteral("border-width : 1px;"), QStringLiteral("border-style : solid;"),
                        QStringLiteral("padding : 5px;"), QStringLiteral("border-color : ") + c(9) + u';',
                        QStringLiteral("background-color: ") + c(2, selector[2] == '1' ? 0x080808 : 0) + u';'});
    s += QStringLiteral("    </style>\n");
    return s;
}

} // namespace

IMPLEMENT_DYNCREATE(TsViewUsage, CHtmlView)

const MessageMap* TsViewUsage::GetThisMessageMap()
{
    // No entries of its own, so message lookup goes on in the CHtmlView map.
    static constexpr MessageMap map{&CHtmlView::GetThisMessageMap, {}};
    return &map;
}

// Erasing a view that was never registered, because its creation failed or was never tried, does
// nothing.
TsViewUsage::~TsViewUsage() { views().erase(this); }

// The result turns true only as the last step, so leaving the lambda early reports failure.
bool TsViewUsage::CreateChild(CWnd* parent)
{
    bool created = false;
    RunInErrorLadderBox({sourceName, 491, {}, {}}, [&] {
        if (!parent || !parent->widget() || !Create(parent->widget(), parent, controlId, nullptr))
            return;
        // Registered only after Create has succeeded, so RefreshAll does not meet a view whose
        // creation failed.
        views().insert(this);
        widget()->setFont(OS::Font::g_panel);
        created = true;
    });
    return created;
}

// The resource is read on the first call and kept for the life of the process. A failed open is
// kept too: the text stays empty, later calls do not try again, and BuildPage then returns an
// empty page.
const QString& TsViewUsage::TemplateText()
{
    static const QString text = [] {
        QFile file(QStringLiteral(":/celvane/html/287.html"));
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }();
    return text;
}

void TsViewUsage::OnInitialUpdate()
{
    CHtmlView::OnInitialUpdate();
    SetHtml(BuildPage());
}

// If the parent does not take the command, the call goes straight to CView, so an override in
// CHtmlView would not be run.
bool TsViewUsage::OnCmdMsg(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* info)
{
    if (CWnd* owner = GetParent(); owner && owner->OnCmdMsg(id, code, extra, info))
        return true;
    return CView::OnCmdMsg(id, code, extra, info);
}

void TsViewUsage::RefreshAll()
{
    // Without a live view the page would be built for nobody.
    if (views().empty())
        return;
    const QString page = BuildPage();
    // A registered view can be without a widget and is then skipped. The loop must not destroy the
    // view it is visiting, as erasing that entry would invalidate the iterator.
    for (TsViewUsage* view : views())
        if (view->widget())
            view->SetHtml(page);
}

// Works byte by byte from the lowest, and the top byte of both values is ignored. For colour
// 0xF01020 and adjustment 0x202020, red is 0x20 + 0x20 = 0x40, green 0x10 + 0x20 = 0x30, and blue
// 0xF0 + 0x20 = 0x110, cut to 0xFF: "#4030FF".
QString TsViewUsage::ColorToHtml(std::uint32_t colour, std::uint32_t adjustment)
{
    int channel[3];
    for (int i = 0; i < 3; ++i)
        channel[i] = std::min(0xFF, int((colour >> (8 * i)) & 0xFF) + int((adjustment >> (8 * i)) & 0xFF));
    // The width of 2 with zero fill keeps a channel such as 8 as "08"; without it the string would
    // be too short for a colour.
    return QStringLiteral("#%1%2%3")
        .arg(channel[0], 2, 16, QLatin1Char('0'))
        .arg(channel[1], 2, 16, QLatin1Char('0'))
        .arg(channel[2], 2, 16, QLatin1Char('0'))
        .toUpper();
}

// Integer division drops the fraction. A panel height of -12 against a menu height of 15 gives
// 1200 / 15 = 80; with no usable height, 10 points give 1000 / 9 = 111. The test for a positive
// menu height also keeps the division from meeting zero.
int TsViewUsage::FontPercent(int panelHeight, int panelPoint, int menuFontHeight)
{
    // The panel height is a LOGFONT height (negative: the character height);
    // the menu font's is the character height itself. Before the panel font
    // is built its height is 0 and the point sizes decide.
    return menuFontHeight > 0 && panelHeight != 0 ? std::abs(panelHeight) * 100 / menuFontHeight : panelPoint * 100 / 9;
}

// The list must not be null and must end in 0, the only thing that stops the loop. The arrow texts
// are loaded on the first call and kept for later pages.
QString TsViewUsage::ShortcutRows(const unsigned* commands)
{
    static const QString arrows[4] = {LoadStringToWstr(IDS_ARROW_UP), LoadStringToWstr(IDS_ARROW_DOWN),
                                      LoadStringToWstr(IDS_ARROW_LEFT), LoadStringToWstr(IDS_ARROW_RIGHT)};
    static const QString names[4] = {QStringLiteral("Up"), QStringLiteral("Down"), QStringLiteral("Left"),
                                     QStringLiteral("Right")};
    const QString br = QStringLiteral("<br />");
    QString rows;
    int rowClass = 1;
    for (; *commands != 0; ++commands) {
        // The main table is asked only when the time sheet's has no key, so a command bound in
        // both shows just its time-sheet keys.
        QString keys = keysOf(IDR_TIME_SHEET, *commands);
        if (keys.isEmpty())
            keys = keysOf(mainTable, *commands);
        // Skipping before rowClass changes keeps the stripes alternating over the rows that are
        // really written.
        if (keys.isEmpty())
            continue;
        // Escaping has to come first, or the inserted break tags would be escaped as well.
        // "Ctrl+A; Ctrl+B" ends up on two lines.
        keys = keys.toHtmlEscaped().replace(QStringLiteral("; "), br);
        // An arrow string that is empty leaves the English key name in place instead of deleting
        // it.
        for (int i = 0; i < 4; ++i)
            keys.replace(names[i], arrows[i].isEmpty() ? names[i] : arrows[i]);
        // Only the text before the first newline is shown; a string without a newline is used
        // whole.
        QString description = LoadStringToWstr(*commands).section(u'\n', 0, 0);
        // The ideographic full stop is itself replaced by the break, so it no longer appears in
        // the text.
        description = description.toHtmlEscaped().replace(QStringLiteral("。"), br);
        const QString cell = QStringLiteral("<td class=\"l%1\">").arg(rowClass);
        rows += QStringLiteral("        <tr>\n");
        rows += QStringLiteral("            <td>&#160;</td>\n");
        rows += QStringLiteral("            ") + cell + keys + QStringLiteral("</td>\n");
        rows += QStringLiteral("            ") + cell + QStringLiteral("<small>") + description +
                QStringLiteral("</small></td>\n");
        rows += QStringLiteral("        </tr>\n");
        // Flips between the two classes: 3 - 1 = 2, then 3 - 2 = 1.
        rowClass = 3 - rowClass;
    }
    return rows;
}

// Takes one marker per pass. With "A", the undo marker and "B" as the template, open is 1 and
// close is 9: "A" is copied, the name is the 4 characters from index 5, and the scan goes on at 12
// with "B".
QString TsViewUsage::BuildPage()
{
    const QString& text = TemplateText();
    QString page;
    qsizetype at = 0;
    while (at < text.size()) {
        const qsizetype open = text.indexOf(QStringLiteral("<!--"), at);
        const qsizetype close = open < 0 ? -1 : text.indexOf(QStringLiteral("-->"), open);
        // With no further marker, or one that is never closed, the rest is copied unchanged and
        // the scan ends.
        if (open < 0 || close < 0) {
            page += text.mid(at);
            break;
        }
        page += text.mid(at, open - at);
        const QString name = text.mid(open + 4, close - open - 4);
        if (name == QStringLiteral("style")) {
            page += styleBlock();
        } else {
            // A comment whose name matches no entry adds nothing, so ordinary comments in the
            // template vanish from the page.
            for (const Marker& marker : markers)
                if (name == QLatin1String(marker.name))
                    page += ShortcutRows(marker.commands);
        }
        at = close + 3;
    }
    return page;
}

} // namespace Kestrova
