// The one source of the target that compiles the test programs' shared
// precompiled header.
