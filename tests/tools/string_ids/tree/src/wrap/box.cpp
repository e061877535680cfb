// A member wrapper of a wrapper that a later file defines: found on the
// search's second round.
#include "wrap/caption.h"

QString Box::Title(UINT id) const { return caption(id); }
