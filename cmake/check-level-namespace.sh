#!/usr/bin/env bash
# Fails when a weak symbol of a level's raster objects lies outside that
# level's namespace (SIMD::...::<level>::, the inline namespace of the shared
# kernel headers). Weak symbols are the inline functions and template
# instances of headers; one compiled with the level's instructions but named
# alike in every level would let a header that forgets the inline namespace
# link silently, the wrong level's copy winning.
#
# Not counted: the standard library and the compiler's own symbols, and the
# members of the types that baseline code includes (coordinates, colours,
# buffers, images, the rectangle-list framework, and the operation objects
# and statistics that family headers declare: a new family adds its own),
# and the instances of the parallel loop whose arguments name the level's
# namespace (a kernel of that level), which no other level can share.
# Their headers carry no intrinsics above the baseline, and in a module the
# baseline copy of such a symbol comes first on the link line.
#
# Usage: check-level-namespace.sh LEVEL OBJECT...
set -euo pipefail
level="$1"
shift

baselineTypes='SIMD::(Point|PointF|PointD|Size|SizeF|SizeD|Rect|RectF|RectD|ScanX|ScanY|ScanLine|Ellipse|Point2Base|Point2BaseF|Point2BaseD|CoordinateI32x4|CoordinateF32x4|CoordinateF64x2|CoordinateF64x4|coordinateInit|Color32fx4|Colors32fx4|LogScale|Raster::(ImageSource|ImageSourcePrivate|ImageBase|Image8|ImageARGB32|point_vector|RectList|RasterOperation|OffsetCopyOperation|PixelOperationRecord|ColorCollection|ColorCollector|CountValueOperation|SwapColorsOperation|ExtentSearch|ExtentCell|ConvPremultipliedAlpha|ColorReplaceOperation|ColorExtentRecord|ColorMap|ColorMapReplace|ColorSetCache|KeyedCopy|OffsetOperation|InvertOperation|PencilStampOperation|SolidFloodParams|Private::SolidFloodScanStack|Private::SolidFloodScan|RegionRectScan|SolidReplaceCount|GaussianBlurKernel|MotionBlurKernel|MotionBlurRun|TempImage|TempPlanes|Resample|SolidExtract|ExtractLookupCache|Import::import_progress_interface|Build::(BuildLineMap|BuildAlphaMap|BuildColorMap|BuildColorMix|BuildSlimObject|StageContext|RayTable|ColorSlot|ColorWhite|ColorRed|ColorBlack|ClassLine|ClassHole|ClassUnpainted|ClassEnclosed|ClassEdge|ClassDeferred|SlotEntries))|CatmullRom|PenImages|PenThreadBase|PencilImages|PencilImage15x15|PencilSizeImages|PencilResourceError|StrokeKindState|StripePlan|PencilSize_Count)\b'

# One pass over every object's symbols (a process per symbol is far too
# slow for the hundreds of objects of a level).
bad=$(for obj in "$@"; do
  nm -C --defined-only "$obj" | awk -v obj="$obj" '$2 == "W" || $2 == "V" || $2 == "u" { $1 = ""; $2 = ""; sub(/^  /, ""); print obj "\t" $0 }'
done | sed -E $'s/\t(typeinfo name for |typeinfo for |vtable for |guard variable for )/\t/' |
  # A template function's demangled name starts with its return type.
  sed -E $'s/\t(const )?[A-Za-z_][A-Za-z0-9_:]*( const)?[*&]* +((std|__gnu_cxx|SIMD)::)/\t\\3/' |
  grep -vE $'\t(std::|__gnu_cxx::|DW\\.ref\\.|__)' |
  # Names of the level's namespace, and instances whose template arguments
  # name a type of it (parallelFor over a kernel): that level's alone.
  grep -vE "SIMD::([A-Za-z_]+::)*${level}::" |
  grep -vE $'\t'"${baselineTypes}" || true)

if [ -n "$bad" ]; then
  while IFS=$'\t' read -r obj name; do
    echo "error: $obj: weak symbol outside the ${level} namespace: $name" >&2
  done <<<"$bad"
  exit 1
fi
exit 0
