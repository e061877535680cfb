// The rotation samplers' weights of one processor level, reached from the
// baseline tests through a plain function: rotation_probe.cpp is compiled
// with the level's flags into each level's test program.
#pragma once

namespace RotationProbe {

// The four normalised weights the level's kernels give the taps around the
// source coordinate p for a 4 x 4 type (3, 4, 5, 6, 9); eightBit picks the
// 8-bit class's weight of type 4.
void axisWeights(int type, bool eightBit, float p, float* out);

// The same for eight coordinates at once through the block path of a cubic
// type (3, 4, 5, 9): w[k][i] the weight of tap k around p[i], taps[k][i]
// that tap clamped into 0 .. last; returns the mask whose bit i is set where
// p[i]'s four taps lie inside, or -1 at a level without the block path.
int blockAxisWeights(int type, bool eightBit, const float (&p)[8], int last, float (&w)[4][8], int (&taps)[4][8]);

} // namespace RotationProbe
