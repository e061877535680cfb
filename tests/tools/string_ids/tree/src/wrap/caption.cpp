// Functions that hand an unsigned parameter on to a loader, and one that
// hands on a line code.
#include "wrap/caption.h"

QString caption(unsigned id) { return LoadStringToWstr(id); }

// A member: called across the tree, on a named object too.
void Entries::append(unsigned id, const QString& text) { lines.push_back(LoadStringToWstr(id) + text); }

QString lineText(int code) { return LoadStringToCstr(code); }

namespace {

QString hidden(unsigned id) { return LoadStringToU16(id); }

} // namespace

static QString quiet(unsigned id) { return to_wstring(id); }

void ownFile()
{
    hidden(9012); // 9012 reported: a wrapper of an anonymous namespace in its own file
    quiet(9013);  // 9013 reported: a static wrapper in its own file
}
