// Values of names in a file of another stem.
unsigned messageText = 9109;    // only the loader's own stem counts for a plain name
constexpr int IDS_NAMED = 9110; // a name the compiler holds
