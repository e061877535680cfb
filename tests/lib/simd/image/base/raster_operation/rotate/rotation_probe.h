// The rotation samplers' weights of one processor level, reached from the
// baseline tests through a plain function: rotation_probe.cpp is compiled
// with the level's flags into each level's test program.
#pragma once

namespace RotationProbe {

// The four normalised weights the level's kernels give the taps around the
// source coordinate p for a 4 x 4 type (3, 4, 5, 6, 9); eightBit picks the
// 8-bit class's weight of type 4.
void axisWeights(int type, bool eightBit, float p, float* out);

} // namespace RotationProbe
