/*
 * Turns settings values into list texts and default choices for the options pages. A list position
 * doubles as the stored index, so the item builders, ShownIndex and the MainSection level
 * functions must keep to one order. The functions work on their arguments and fixed name tables,
 * so they can be called in any order.
 */
#include "dialog/prop/prop_sheet_rules.h"

#include "common/property/main.h"

#include <algorithm>
#include <array>

namespace Kestrova::Property {

namespace {

QString levelItem(const QString& name, int nice, bool isDefault)
{
    // The name fills %1 before the number fills %2, so a name must not contain a place marker
    // itself.
    QString text = QStringLiteral("%1 (nice %2)").arg(name).arg(nice);
    if (isDefault)
        text += QStringLiteral(" [*既定値]");
    return text;
}

} // namespace

QStringList ThreadPriorityItems(int defaultIndex)
{
    // The position of a name is also the argument to niceForThreadPriority; reordering the names
    // would pair them with the wrong niceness.
    static const std::array<const char16_t*, 6> names = {u"アイドル", u"最低",     u"通常以下",
                                                         u"通常",     u"通常以上", u"最高"};
    QStringList items;
    for (int i = 0; i < int(names.size()); ++i)
        items << levelItem(QString::fromUtf16(names[std::size_t(i)]), MainSection::niceForThreadPriority(i),
                           i == defaultIndex);
    return items;
}

QStringList ProcessPriorityItems(int defaultIndex)
{
    static const std::array<const char16_t*, 5> names = {u"アイドル", u"通常以下", u"通常", u"通常以上", u"高"};
    QStringList items;
    for (int i = 0; i < int(names.size()); ++i)
        items << levelItem(QString::fromUtf16(names[std::size_t(i)]), MainSection::niceForProcessPriority(i),
                           i == defaultIndex);
    return items;
}

QStringList ThreadCountItems(int processorCount)
{
    QStringList items;
    // A count of 0 or less still gives the one item "1"; with 8 the list ends in "8" at index 7.
    for (int n = 1; n <= std::max(1, processorCount); ++n)
        items << QString::number(n);
    return items;
}

int ShownIndex(int stored, int count, int defaultIndex)
{
    // With six items a stored 5 is kept, while 6 or -1 gives defaultIndex, which is not
    // range-checked itself.
    return stored >= 0 && stored < count ? stored : defaultIndex;
}

bool UndoChoice::sameAs(const UndoChoice& other) const
{
    return count == other.count && inMemory == other.inMemory && layout == other.layout &&
           folder.toQString().compare(other.folder.toQString(), Qt::CaseInsensitive) == 0;
}

fos::wpath_class PlayerBrowseFolder(const fos::wpath_class& current)
{
    const fos::wpath_class parent = current.parent_path();
    // A bare name such as "player" has no parent and starts in programFolder; "/opt/x/player"
    // starts in "/opt/x".
    if (current.empty() || parent.empty())
        return fos::wpath_class(programFolder);
    return parent;
}

} // namespace Kestrova::Property
