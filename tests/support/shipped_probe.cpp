// A library that answers which build it is, for the tests of loading a
// shipped library from its descriptor.
extern "C" __attribute__((visibility("default"))) int shippedProbe() { return SHIPPED_PROBE_VALUE; }
