// Declares nothing that loads a string.
#pragma once

void plainUses(Texts& texts, CWnd& wnd);
