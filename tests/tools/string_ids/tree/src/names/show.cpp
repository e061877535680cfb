// Loads the names by their values.
#include "names/show.h"
#include "names/ids.h"

// messageText comes from the header of this file's own stem, while greetingText and the Panel
// members get their values in names/ids.h, another stem.
void show(const Panel& panel, Texts& texts)
{
    texts.add(LoadStringToWstr(messageText));
    texts.add(LoadStringToWstr(greetingText));
    texts.add(LoadStringToWstr(panel.captionTextId));
    texts.add(LoadStringToWstr(panel.idsHeading));
    texts.add(LoadStringToWstr(panel.shortId));
    texts.add(LoadStringToWstr(panel.count));
    texts.add(LoadStringToWstr(panel.keptTextId));
    texts.add(LoadStringToWstr(IDS_NAMED));
}
