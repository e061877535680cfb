#include "palette_fixture.h"

#include "common/strings/string_table.h"

namespace PaletteTest {

int Fixture::boxesWith(unsigned id) const
{
    // The first line of a text is enough to tell the messages apart.
    const QString wanted = Kestrova::LoadStringToWstr(id).section(u'\n', 0, 0);
    int n = 0;
    for (const QString& text : boxes)
        if (!wanted.isEmpty() && text.contains(wanted))
            ++n;
    return n;
}

bool Fixture::boxWith(unsigned id) const { return boxesWith(id) > 0; }

} // namespace PaletteTest
