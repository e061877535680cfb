#include "document_view/tsview_usage.h"

#include "afx/cmd/message_map.h"
#include "afx/res/keyboard_manager.h"
#include "afx/res/resources.h"
#include "common/error/ladder.h"
#include "common/os/font.h"
#include "common/property/main.h"
#include "common/strings/string_table.h"

#include <QFile>
#include <QTextBrowser>

#include <algorithm>
#include <set>

namespace Kestrova {

namespace {

constexpr const char* sourceName = "src\\document_view\\tsview_usage";
constexpr unsigned sheetTable = 276, mainTable = 256;

std::set<TsViewUsage*>& views()
{
    static std::set<TsViewUsage*> live;
    return live;
}

// The command lists of the page's markers, each ending in 0.
constexpr unsigned settingsList[] = {37426, 37425, 0};
constexpr unsigned cursorList[] = {37461, 37462, 37463, 37464, 37465, 37466, 37467, 37468, 37469, 37470, 37449, 0};
constexpr unsigned selectList[] = {32930, 32932, 32951, 32952, 32953, 32954, 32955, 32956, 32957,
                                   32958, 32944, 32945, 32946, 32976, 32977, 32947, 32948, 37472,
                                   37473, 37474, 37475, 37476, 37477, 37478, 37479, 37480, 0};
constexpr unsigned imageList[] = {32960, 32976, 32961, 32977, 37427, 0};
constexpr unsigned layerList[] = {32944, 37434, 37435, 37436, 37437, 37438, 0};
constexpr unsigned undoList[] = {57643, 57644, 0};
constexpr unsigned copyList[] = {57635, 57634, 57637, 32821, 32824, 32827, 0};
constexpr unsigned inputList[] = {37458, 37457, 37454, 37450, 37451, 37455, 37456, 37460, 0};
constexpr unsigned insertList[] = {37452, 37440, 37441, 37442, 37443, 37444, 37445, 37446, 37447, 37448, 37453, 0};
constexpr unsigned otherList[] = {57601, 57603, 32789, 57602, 32791, 0};

struct Marker {
    const char* name;
    const unsigned* commands;
};
constexpr Marker markers[] = {{"settings", settingsList}, {"cursor", cursorList}, {"select", selectList},
                              {"image", imageList},       {"layer", layerList},   {"undo", undoList},
                              {"copy", copyList},         {"input", inputList},   {"insert", insertList},
                              {"other", otherList}};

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
    auto rule = [&](const char* selector, const QStringList& lines) {
        s += i8 + QString::fromLatin1(selector) + QStringLiteral(" {\n");
        for (const QString& line : lines)
            s += i12 + line + u'\n';
        s += i8 + QStringLiteral("}\n\n");
    };
    const auto c = [](int n, std::uint32_t add = 0) { return TsViewUsage::ColorToHtml(tsColor(n), add); };
    rule(".b", {QStringLiteral("color: ") + c(12) + u';', QStringLiteral("background-color: ") + c(0) + u';',
                QStringLiteral("font: %1% \"%2\"").arg(percent).arg(face.toHtmlEscaped())});
    rule(".h", {QStringLiteral("text-align: center;"), QStringLiteral("border-width: 1px;"),
                QStringLiteral("border-width : 2px;"), QStringLiteral("border-style : solid;"),
                QStringLiteral("padding : 5px;"), QStringLiteral("color: ") + c(10) + u';',
                QStringLiteral("border-color : ") + c(11) + u';',
                QStringLiteral("background-color: ") + c(2, 0x202020) + u';'});
    rule(".c", {QStringLiteral("color: ") + c(10) + u';'});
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
    static constexpr MessageMap map{&CHtmlView::GetThisMessageMap, {}};
    return &map;
}

TsViewUsage::~TsViewUsage() { views().erase(this); }

bool TsViewUsage::CreateChild(CWnd* parent)
{
    bool created = false;
    RunInErrorLadderBox({sourceName, 491, {}, {}}, [&] {
        if (!parent || !parent->widget() || !Create(parent->widget(), parent, controlId, nullptr))
            return;
        views().insert(this);
        widget()->setFont(OS::Font::g_panel);
        created = true;
    });
    return created;
}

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

bool TsViewUsage::OnCmdMsg(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* info)
{
    if (CWnd* owner = GetParent(); owner && owner->OnCmdMsg(id, code, extra, info))
        return true;
    return CView::OnCmdMsg(id, code, extra, info);
}

void TsViewUsage::RefreshAll()
{
    if (views().empty())
        return;
    const QString page = BuildPage();
    for (TsViewUsage* view : views())
        if (view->widget())
            view->SetHtml(page);
}

QString TsViewUsage::ColorToHtml(std::uint32_t colour, std::uint32_t adjustment)
{
    int channel[3];
    for (int i = 0; i < 3; ++i)
        channel[i] = std::min(0xFF, int((colour >> (8 * i)) & 0xFF) + int((adjustment >> (8 * i)) & 0xFF));
    return QStringLiteral("#%1%2%3")
        .arg(channel[0], 2, 16, QLatin1Char('0'))
        .arg(channel[1], 2, 16, QLatin1Char('0'))
        .arg(channel[2], 2, 16, QLatin1Char('0'))
        .toUpper();
}

int TsViewUsage::FontPercent(int panelHeight, int panelPoint, int menuFontHeight)
{
    return menuFontHeight > 0 ? panelHeight * 100 / menuFontHeight : panelPoint * 100 / 9;
}

QString TsViewUsage::ShortcutRows(const unsigned* commands)
{
    static const QString arrows[4] = {LoadStringToWstr(18442), LoadStringToWstr(18443), LoadStringToWstr(18444),
                                      LoadStringToWstr(18445)};
    static const QString names[4] = {QStringLiteral("Up"), QStringLiteral("Down"), QStringLiteral("Left"),
                                     QStringLiteral("Right")};
    const QString br = QStringLiteral("<br />");
    QString rows;
    int rowClass = 1;
    for (; *commands != 0; ++commands) {
        QString keys = keysOf(sheetTable, *commands);
        if (keys.isEmpty())
            keys = keysOf(mainTable, *commands);
        if (keys.isEmpty())
            continue;
        keys = keys.toHtmlEscaped().replace(QStringLiteral("; "), br);
        for (int i = 0; i < 4; ++i)
            keys.replace(names[i], arrows[i].isEmpty() ? names[i] : arrows[i]);
        QString description = LoadStringToWstr(*commands).section(u'\n', 0, 0);
        description = description.toHtmlEscaped().replace(QStringLiteral("。"), br);
        const QString cell = QStringLiteral("<td class=\"l%1\">").arg(rowClass);
        rows += QStringLiteral("        <tr>\n");
        rows += QStringLiteral("            <td>&#160;</td>\n");
        rows += QStringLiteral("            ") + cell + keys + QStringLiteral("</td>\n");
        rows += QStringLiteral("            ") + cell + QStringLiteral("<small>") + description +
                QStringLiteral("</small></td>\n");
        rows += QStringLiteral("        </tr>\n");
        rowClass = 3 - rowClass;
    }
    return rows;
}

QString TsViewUsage::BuildPage()
{
    const QString& text = TemplateText();
    QString page;
    qsizetype at = 0;
    while (at < text.size()) {
        const qsizetype open = text.indexOf(QStringLiteral("<!--"), at);
        const qsizetype close = open < 0 ? -1 : text.indexOf(QStringLiteral("-->"), open);
        if (open < 0 || close < 0) {
            page += text.mid(at);
            break;
        }
        page += text.mid(at, open - at);
        const QString name = text.mid(open + 4, close - open - 4);
        if (name == QStringLiteral("style")) {
            page += styleBlock();
        } else {
            for (const Marker& marker : markers)
                if (name == QLatin1String(marker.name))
                    page += ShortcutRows(marker.commands);
        }
        at = close + 3;
    }
    return page;
}

} // namespace Kestrova
