// A name given its value in a header of its loader's stem.
#pragma once

inline unsigned messageText = 9020; // 9020 reported: a name given a value beside its load
