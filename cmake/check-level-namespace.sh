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

baselineTypes='SIMD::(Point|PointF|PointD|Size|SizeF|SizeD|Rect|RectF|RectD|ScanX|ScanY|ScanLine|Ellipse|Point2Base|Point2BaseF|Point2BaseD|CoordinateI32x4|CoordinateF32x4|CoordinateF64x2|CoordinateF64x4|coordinateInit|Color32fx4|Colors32fx4|LogScale|Raster::(ImageSource|ImageSourcePrivate|ImageBase|Image8|ImageARGB32|point_vector|RectList|RasterOperation|OffsetCopyOperation|PixelOperationRecord|ColorCollection|ColorCollector|CountValueOperation|SwapColorsOperation|ExtentSearch|ExtentCell|ConvPremultipliedAlpha|ColorReplaceOperation|ColorExtentRecord|ColorMap|ColorMapReplace|ColorSetCache|KeyedCopy|OffsetOperation|InvertOperation|PencilStampOperation|SolidFloodParams|Private::SolidFloodScanStack|Private::SolidFloodScan|RegionRectScan|SolidReplaceCount|GaussianBlurKernel|MotionBlurKernel|MotionBlurRun|TempImage|Resample|SolidExtract|ExtractLookupCache)|CatmullRom|PenImages|PenThreadBase|PencilImages|PencilImage15x15|PencilSizeImages|PencilResourceError|StrokeKindState|StripePlan)\b'

status=0
for obj in "$@"; do
  while IFS= read -r symbol; do
    name="${symbol#* }"
    name="${name#typeinfo name for }"
    name="${name#typeinfo for }"
    name="${name#vtable for }"
    name="${name#guard variable for }"
    # A template function's demangled name starts with its return type.
    name=$(sed -E 's/^(const )?[A-Za-z_][A-Za-z0-9_:]*( const)?[*&]* +((std|__gnu_cxx|SIMD)::)/\3/' <<<"$name")
    case "$name" in
      std::* | __gnu_cxx::* | DW.ref.* | __* ) continue ;;
    esac
    if grep -qE "^SIMD::([A-Za-z_]+::)*${level}::" <<<"$name"; then
      continue
    fi
    # An instance whose template arguments name a type of the level's
    # namespace is a symbol of that level alone (parallelFor over a kernel).
    if grep -qE "SIMD::([A-Za-z_]+::)*${level}::" <<<"$name"; then
      continue
    fi
    if grep -qE "^${baselineTypes}" <<<"$name"; then
      continue
    fi
    echo "error: $obj: weak symbol outside the ${level} namespace: $name" >&2
    status=1
  done < <(nm -C --defined-only "$obj" | awk '$2 == "W" || $2 == "V" || $2 == "u" { $1 = ""; sub(/^ /, ""); print }')
done
exit $status
