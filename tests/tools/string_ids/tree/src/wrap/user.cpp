// Calls of the wrappers from another file.
#include "wrap/caption.h"

QString hidden(unsigned count);
QString quiet(unsigned count);

void callers(const Box& box, Entries& entries, Texts& texts)
{
    entries.append(9015, QString()); // 9015 reported: a lower-case member wrapper on a named object
    texts.add(caption(9010));        // 9010 reported: a wrapper that a header declares
    texts.add(box.Title(9014));      // 9014 reported: a member wrapper of a wrapper
    texts.add(caption(9050));        // in the table
    texts.add(lineText(9104));       // an int is a line code
    texts.add(hidden(9105));         // the other file's wrappers are its own
    texts.add(quiet(9106));
}
