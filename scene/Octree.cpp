/*
 * Indexes a triangle list in a uniform grid of 2^depth leaves per axis and answers ray casts,
 * sphere sweeps and box-overlap queries against it. Build copies the triangles, lists each in
 * every leaf its bounds touch, packs each leaf's listings into runs of eight with 16-bit step
 * bounds, summarises runs into groups of eight, and marks which nodes of each level hold anything.
 * Ray and sweep queries walk occupied nodes nearest first through Traverse and test candidates
 * exactly; the box query scans the leaves under its box through Probe. Each query renews the
 * shared stamps, so every triangle is tested at most once per query.
 */
#include "Octree.h"

#include "TriangleTests.h"
#include "VectorGeometry.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>

#if defined(__SSE2__) || defined(_M_X64) || defined(_M_AMD64)
#include <emmintrin.h>
// Selects the SSE2 form of Probe; the scalar form below gives the same masks.
#define OCTREE_SSE2 1
#endif

namespace scene {

namespace {

// Steps of the root box per axis; a lane that meets nothing lies beyond them.
constexpr int kTopStep = 32766;
// An empty lane has min 32767 and max -1, while a query's steps lie in 0..kTopStep, so its min
// always exceeds the query's hi and it never meets anything.
constexpr std::int16_t kEmptyMin = 32767;
constexpr std::int16_t kEmptyMax = -1;

// A query's bounds in steps, compared with the eight boxes of a Lanes in one go.
struct Probe {
#ifdef OCTREE_SSE2
    // Each query bound is repeated across eight 16-bit lanes, one per box.
    __m128i lo[3], hi[3];
    Probe(const std::int16_t (&l)[3], const std::int16_t (&h)[3])
    {
        for (int a = 0; a < 3; ++a) {
            lo[a] = _mm_set1_epi16(l[a]);
            hi[a] = _mm_set1_epi16(h[a]);
        }
    }
    // Bit i is set when box i meets the bounds.
    unsigned Meet8(const std::int16_t (&b)[6][8]) const
    {
        // Rows 0..2 hold the minima in x, y, z and rows 3..5 the maxima; the aligned load requires
        // each row to start on a 16-byte boundary.
        auto row = [&](int r) { return _mm_load_si128(reinterpret_cast<const __m128i*>(b[r])); };
        // A box is apart when, on some axis, its min exceeds the query's max or the query's min
        // exceeds its max; each compare sets a lane to all ones where it holds.
        __m128i apart = _mm_cmpgt_epi16(row(0), hi[0]);
        apart = _mm_or_si128(apart, _mm_cmpgt_epi16(lo[0], row(3)));
        apart = _mm_or_si128(apart, _mm_cmpgt_epi16(row(1), hi[1]));
        apart = _mm_or_si128(apart, _mm_cmpgt_epi16(lo[1], row(4)));
        apart = _mm_or_si128(apart, _mm_cmpgt_epi16(row(2), hi[2]));
        apart = _mm_or_si128(apart, _mm_cmpgt_epi16(lo[2], row(5)));
        // Saturating packing keeps 0 and -1, putting one byte per box in the low half and zeros
        // above; movemask takes each byte's top bit, and the inversion turns the apart bits into
        // met bits.
        const int mask = _mm_movemask_epi8(_mm_packs_epi16(apart, _mm_setzero_si128()));
        return ~unsigned(mask) & 0xffu;
    }
#else
    std::int16_t lo[3], hi[3];
    Probe(const std::int16_t (&l)[3], const std::int16_t (&h)[3])
    {
        for (int a = 0; a < 3; ++a) {
            lo[a] = l[a];
            hi[a] = h[a];
        }
    }
    unsigned Meet8(const std::int16_t (&b)[6][8]) const
    {
        unsigned mask = 0;
        for (int i = 0; i < 8; ++i) {
            // The same closed-interval test per axis as the vector form: min <= query max and max
            // >= query min.
            const bool meets = b[0][i] <= hi[0] && b[3][i] >= lo[0] && b[1][i] <= hi[1] &&
                               b[4][i] >= lo[1] && b[2][i] <= hi[2] && b[5][i] >= lo[2];
            mask |= unsigned(meets) << i;
        }
        return mask;
    }
#endif
};


// Sizes the tolerances below by the largest coordinate magnitude.
inline float MaxAbs(const TAffineVector& v)
{
    return std::max({std::abs(v.x), std::abs(v.y), std::abs(v.z)});
}

// Closed intervals: boxes that only touch count as overlapping.
inline bool Overlaps(const TAffineVector& lo, const TAffineVector& hi, const TAffineVector& qlo,
                     const TAffineVector& qhi)
{
    return lo.x <= qhi.x && hi.x >= qlo.x && lo.y <= qhi.y && hi.y >= qlo.y && lo.z <= qhi.z &&
           hi.z >= qlo.z;
}

// Spreads the low 10 bits of v so that two zero bits follow each one.
inline std::uint32_t Spread(std::uint32_t v)
{
    // After the last step, bit n of the input sits at bit 3n; e.g. 0b11 becomes 0b1001.
    v &= 0x3ffu;
    v = (v | (v << 16)) & 0x030000ffu;
    v = (v | (v << 8)) & 0x0300f00fu;
    v = (v | (v << 4)) & 0x030c30c3u;
    v = (v | (v << 2)) & 0x09249249u;
    return v;
}

// Parameter range where start + t * direction, 0 <= t <= maxT, is inside [lo, hi].
inline bool Slab(const TAffineVector& lo, const TAffineVector& hi, const TAffineVector& start,
                 const TAffineVector& direction, const TAffineVector& inverse, float maxT,
                 float* enter)
{
    // The interval starts as [0, maxT] and each axis can only shrink it.
    float t0 = 0.0f;
    float t1 = maxT;
    for (int a = 0; a < 3; ++a) {
        // A ray parallel to an axis is inside that slab for every t or for none, decided by where
        // it starts.
        if (direction[a] == 0.0f) {
            if (start[a] < lo[a] || start[a] > hi[a])
                return false;
            continue;
        }
        // inverse holds 1/direction; e.g. start 0, direction -2, slab -4..-2 gives ta 2 and tb 1,
        // swapped to [1, 2].
        float ta = (lo[a] - start[a]) * inverse[a];
        float tb = (hi[a] - start[a]) * inverse[a];
        if (ta > tb)
            std::swap(ta, tb);
        t0 = std::max(t0, ta);
        t1 = std::min(t1, tb);
        // An empty overlap means a miss; enter is written only on success.
        if (t0 > t1)
            return false;
    }
    *enter = t0;
    return true;
}

// Writes one box into a lane: minima in rows 0..2, maxima in rows 3..5.
void SetLane(std::int16_t (&b)[6][8], std::size_t lane, const std::int16_t (&lo)[3],
             const std::int16_t (&hi)[3])
{
    for (int a = 0; a < 3; ++a) {
        b[a][lane] = lo[a];
        b[3 + a][lane] = hi[a];
    }
}

// Marks a lane empty with the bounds that no query can meet.
void ClearLane(std::int16_t (&b)[6][8], std::size_t lane)
{
    for (int a = 0; a < 3; ++a) {
        b[a][lane] = kEmptyMin;
        b[3 + a][lane] = kEmptyMax;
    }
}

} // namespace

// After this fRuns is empty, which every query treats as no geometry and answers false.
void Octree::Dispose()
{
    fVertices = {};
    fBounds = TAABB{};
    fDepth = 0;
    fCells = 0;
    fCellScale = fStepScale = fStepSize = TAffineVector(0.0f);
    fSlack = 0.0f;
    fLeafRuns = {};
    fLeafGroups = {};
    fRuns = {};
    fGroups = {};
    fOccupied = {};
    fLevelStart = {};
    fStamps = {};
    fStamp = 0;
    fCandidates = {};
}

int Octree::LeafIndex(float value, int axis) const
{
    // Monotonic in value, so a point inside a triangle's bounds always falls in a leaf
    // that lists the triangle.
    const float f = (value - fBounds.min[axis]) * fCellScale[axis];
    // NaN, values below the box and any value on an axis of zero extent (scale 0) go to leaf 0;
    // e.g. bounds 0..8 with 4 cells: 5 gives f 2.5, leaf 2, and 8 gives f 4, clamped to leaf 3.
    if (!(f > 0.0f))
        return 0;
    if (f >= float(fCells))
        return fCells - 1;
    return int(f);
}

std::int16_t Octree::Step(float value, int axis, bool up) const
{
    // Monotonic as well, and rounded outwards: boxes that meet in floats meet in steps.
    const float f = (value - fBounds.min[axis]) * fStepScale[axis];
    // With bounds 0..8 the scale is 4095.75, so 1 gives f 4095.75: step 4095 rounded down for a
    // minimum, 4096 rounded up for a maximum.
    if (!(f > 0.0f))
        return 0;
    if (f >= float(kTopStep))
        return kTopStep;
    return std::int16_t(up ? std::ceil(f) : std::floor(f));
}

void Octree::Build(const TAffineVectorList& triangles, int depth)
{
    // Copied first: triangles may be this octree's own list.
    const std::size_t count = triangles.size() / 3;
    // Only whole triangles are kept; one or two trailing points are dropped.
    TAffineVectorList vertices(triangles.begin(), triangles.begin() + std::ptrdiff_t(count * 3));
    Dispose();
    fVertices = std::move(vertices);
    // Depth 3 gives 8 cells per axis and 512 leaves.
    fDepth = std::clamp(depth, 0, kMaxDepth);
    fCells = 1 << fDepth;
    // With no triangles the bounds stay default and no runs exist, so every query returns false.
    if (count == 0)
        return;

    fBounds.min = fBounds.max = fVertices[0];
    for (const TAffineVector& p : fVertices) {
        fBounds.min = glm::min(fBounds.min, p);
        fBounds.max = glm::max(fBounds.max, p);
    }
    const TAffineVector extent = fBounds.max - fBounds.min;
    for (int a = 0; a < 3; ++a) {
        // A flat axis gets scale 0, which sends every value on it to leaf 0 and step 0.
        fCellScale[a] = extent[a] > 0.0f ? float(fCells) / extent[a] : 0.0f;
        fStepScale[a] = extent[a] > 0.0f ? float(kTopStep) / extent[a] : 0.0f;
        fStepSize[a] = extent[a] / float(kTopStep);
    }
    // The slack grows with both position and size; e.g. bounds -10..30 on the widest axis give
    // size 30 + 40 = 70 and a slack near 7e-4, and the smallest normal float keeps it above zero
    // when everything is at the origin.
    const float size = std::max(MaxAbs(fBounds.min), MaxAbs(fBounds.max)) +
                       std::max({extent.x, extent.y, extent.z});
    fSlack = 1e-5f * size + std::numeric_limits<float>::min();

    // The axis-aligned bounds of triangle t, from its three consecutive points.
    auto boundsOf = [&](std::size_t t) {
        const TAffineVector& a = fVertices[3 * t];
        const TAffineVector& b = fVertices[3 * t + 1];
        const TAffineVector& c = fVertices[3 * t + 2];
        return TAABB{glm::min(a, glm::min(b, c)), glm::max(a, glm::max(b, c))};
    };
    const std::size_t leaves = std::size_t(fCells) * std::size_t(fCells) * std::size_t(fCells);
    // Calls use for every leaf the box touches, inclusive at both ends, with x varying fastest in
    // the index (k * cells + j) * cells + i.
    auto forLeaves = [&](const TAABB& box, auto&& use) {
        const int i0 = LeafIndex(box.min.x, 0), i1 = LeafIndex(box.max.x, 0);
        const int j0 = LeafIndex(box.min.y, 1), j1 = LeafIndex(box.max.y, 1);
        const int k0 = LeafIndex(box.min.z, 2), k1 = LeafIndex(box.max.z, 2);
        for (int k = k0; k <= k1; ++k)
            for (int j = j0; j <= j1; ++j)
                for (int i = i0; i <= i1; ++i)
                    use((std::size_t(k) * std::size_t(fCells) + std::size_t(j)) *
                            std::size_t(fCells) +
                        std::size_t(i));
    };

    // Listings per leaf, and the triangles in Morton order of their centres (a stable
    // radix sort) so that neighbours share runs.
    std::vector<std::uint32_t> listed(leaves, 0);
    // Each entry holds the Morton key in its upper 32 bits and the triangle index in its lower 32.
    std::vector<std::uint64_t> order(count), spare(count);
    // Maps a centre onto 0..1023 per axis, the ten bits each Spread takes.
    const float keyScale[3] = {extent.x > 0.0f ? 1023.0f / extent.x : 0.0f,
                               extent.y > 0.0f ? 1023.0f / extent.y : 0.0f,
                               extent.z > 0.0f ? 1023.0f / extent.z : 0.0f};
    for (std::size_t t = 0; t < count; ++t) {
        const TAABB box = boundsOf(t);
        forLeaves(box, [&](std::size_t leaf) { ++listed[leaf]; });
        const TAffineVector centre = (box.min + box.max) * 0.5f - fBounds.min;
        std::uint32_t key = 0;
        // x goes to bits 0, 3, 6…, y to 1, 4, 7…, z to 2, 5, 8…, a 30-bit key.
        for (int a = 0; a < 3; ++a)
            key |= Spread(std::uint32_t(std::clamp(centre[a] * keyScale[a], 0.0f, 1023.0f)))
                   << a;
        order[t] = (std::uint64_t(key) << 32) | std::uint64_t(t);
    }
    // Least-significant-digit radix sort on three 10-bit digits at bits 32, 42 and 52, covering
    // the whole key; bucket[d + 1] counts digit d and the prefix sum turns counts into start
    // offsets, and stability keeps equal keys in triangle order.
    for (int shift = 32; shift < 62; shift += 10) {
        std::uint32_t bucket[1025] = {};
        for (const std::uint64_t item : order)
            ++bucket[((item >> shift) & 1023u) + 1];
        for (int b = 0; b < 1024; ++b)
            bucket[b + 1] += bucket[b];
        for (const std::uint64_t item : order)
            spare[bucket[(item >> shift) & 1023u]++] = item;
        order.swap(spare);
    }
    spare = {};

    // Runs of eight per leaf, groups of eight runs per leaf.
    fLeafRuns.resize(leaves + 1);
    // Prefix sums: leaf l owns runs fLeafRuns[l]..fLeafRuns[l + 1]; e.g. 19 listings take 3 runs
    // and (3 + 7) / 8 = 1 group.
    fLeafGroups.resize(leaves + 1);
    fLeafRuns[0] = fLeafGroups[0] = 0;
    for (std::size_t l = 0; l < leaves; ++l) {
        const std::uint32_t runs = (listed[l] + 7) / 8;
        fLeafRuns[l + 1] = fLeafRuns[l] + runs;
        fLeafGroups[l + 1] = fLeafGroups[l] + (runs + 7) / 8;
    }
    fRuns.resize(fLeafRuns[leaves]);
    fGroups.resize(fLeafGroups[leaves]);

    // listed now serves as each leaf's fill position.
    std::fill(listed.begin(), listed.end(), 0u);
    // Filling in Morton order puts spatial neighbours into the same runs of each leaf.
    for (const std::uint64_t item : order) {
        const std::uint32_t t = std::uint32_t(item);
        const TAABB box = boundsOf(t);
        std::int16_t lo[3], hi[3];
        for (int a = 0; a < 3; ++a) {
            // Rounded outwards, so each step box contains the triangle's float bounds.
            lo[a] = Step(box.min[a], a, false);
            hi[a] = Step(box.max[a], a, true);
        }
        forLeaves(box, [&](std::size_t leaf) {
            const std::uint32_t at = listed[leaf]++;
            // Listing number at goes to run at / 8, lane at % 8.
            Run& run = fRuns[fLeafRuns[leaf] + at / 8];
            run.triangle[at % 8] = t;
            SetLane(run.box.bounds, at % 8, lo, hi);
        });
    }
    for (std::size_t l = 0; l < leaves; ++l) {
        // The last run's unused lanes get kNoTriangle, which ends the lane loops in Traverse, and
        // empty bounds, which Probe never meets.
        if (listed[l] % 8 != 0) {
            Run& last = fRuns[fLeafRuns[l + 1] - 1];
            for (std::uint32_t lane = listed[l] % 8; lane < 8; ++lane) {
                last.triangle[lane] = kNoTriangle;
                ClearLane(last.box.bounds, lane);
            }
        }
        // Unused lanes hold kEmptyMin and kEmptyMax, so they drop out of the bounds.
        for (std::uint32_t r = fLeafRuns[l]; r < fLeafRuns[l + 1]; ++r) {
            const std::uint32_t k = r - fLeafRuns[l];
            Lanes& group = fGroups[fLeafGroups[l] + k / 8];
            // The first run of a group clears all eight group lanes, so lanes past the last run
            // stay empty.
            if (k % 8 == 0)
                for (std::size_t lane = 0; lane < 8; ++lane)
                    ClearLane(group.bounds, lane);
            const auto& b = fRuns[r].box.bounds;
            for (int row = 0; row < 3; ++row) {
                // Group lane k % 8 is the union of run r's lane boxes.
                group.bounds[row][k % 8] = *std::min_element(b[row], b[row] + 8);
                group.bounds[row + 3][k % 8] = *std::max_element(b[row + 3], b[row + 3] + 8);
            }
        }
    }

    // Which nodes of each level hold anything, so the ray walks skip empty ones.
    fLevelStart.resize(std::size_t(fDepth) + 2);
    // Level l has 8^l nodes, stored one level after another; depth 2 gives starts 0, 1, 9 and end
    // 73.
    fLevelStart[0] = 0;
    for (int level = 0; level <= fDepth; ++level)
        fLevelStart[level + 1] = fLevelStart[level] + (1u << (3 * level));
    fOccupied.assign(fLevelStart[fDepth + 1], 0);
    // Leaves use the same index as fLeafRuns, so the bottom level lines up with the runs.
    for (std::size_t l = 0; l < leaves; ++l)
        fOccupied[fLevelStart[fDepth] + l] = listed[l] > 0 ? 1 : 0;
    // A node is occupied when any of its eight children is; child (i, j, k) at level + 1, with 2n
    // cells per axis, belongs to parent (i/2, j/2, k/2).
    for (int level = fDepth - 1; level >= 0; --level) {
        const std::uint32_t n = 1u << level;
        for (std::uint32_t k = 0; k < 2 * n; ++k)
            for (std::uint32_t j = 0; j < 2 * n; ++j)
                for (std::uint32_t i = 0; i < 2 * n; ++i)
                    if (fOccupied[fLevelStart[level + 1] + (k * 2 * n + j) * 2 * n + i])
                        fOccupied[fLevelStart[level] + ((k / 2) * n + j / 2) * n + i / 2] = 1;
    }

    // A stamp of 0 marks a triangle no query has met yet.
    fStamps.assign(count, 0);
    fStamp = 0;
    fCandidates.reserve(256);
}

std::uint32_t Octree::NextStamp() const
{
    // A new value per query makes older marks stale without clearing; when the counter wraps to 0,
    // the value meaning unvisited, all marks are cleared and counting restarts at 1.
    if (++fStamp == 0) {
        std::fill(fStamps.begin(), fStamps.end(), 0u);
        fStamp = 1;
    }
    return fStamp;
}

// Walks the leaves met by start + t * direction (0 <= t <= maxT, boxes grown by inflate)
// nearest first, handing each triangle once to visit(triangle), which lowers best when
// it finds a nearer hit; nodes entered beyond best are skipped.
template <class Visit>
void Octree::Traverse(const TAffineVector& start, const TAffineVector& direction, float maxT,
                      float inflate, float& best, Visit&& visit) const
{
    // A zero component gets inverse 0, but Slab checks the direction before using it, so that
    // value is never multiplied.
    TAffineVector inverse;
    for (int a = 0; a < 3; ++a)
        inverse[a] = direction[a] != 0.0f ? 1.0f / direction[a] : 0.0f;
    // Boxes are grown by the slack for rays and by radius plus slack for sweeps, so a triangle the
    // exact test could hit is not culled.
    const TAffineVector grow(inflate);
    const TAffineVector extent = fBounds.max - fBounds.min;
    const std::uint32_t stamp = NextStamp();

    // For each run, the matching group lane holds the union of its triangles' step bounds, turned
    // back into floats; a run missed or entered beyond best is skipped.
    auto leaf = [&](std::size_t index) {
        const std::uint32_t first = fLeafRuns[index];
        for (std::uint32_t r = first; r < fLeafRuns[index + 1]; ++r) {
            const std::uint32_t k = r - first;
            const auto& b = fGroups[fLeafGroups[index] + k / 8].bounds;
            TAffineVector lo, hi;
            for (int a = 0; a < 3; ++a) {
                lo[a] = fBounds.min[a] + float(b[a][k % 8]) * fStepSize[a];
                hi[a] = fBounds.min[a] + float(b[a + 3][k % 8]) * fStepSize[a];
            }
            float enter;
            if (!Slab(lo - grow, hi + grow, start, direction, inverse, maxT, &enter) ||
                enter > best)
                continue;
            // Lanes fill from 0, so the first kNoTriangle ends the run.
            for (const std::uint32_t t : fRuns[r].triangle) {
                if (t == kNoTriangle)
                    break;
                // A triangle listed in several leaves is handed to visit only once per query.
                if (fStamps[t] == stamp)
                    continue;
                fStamps[t] = stamp;
                visit(t);
            }
        }
    };
    // A node at level has 2^level cells per axis, so its children at level + 1 have n = 2^(level +
    // 1).
    auto node = [&](auto&& self, int level, std::uint32_t i, std::uint32_t j,
                    std::uint32_t k) -> void {
        if (level == fDepth) {
            leaf((std::size_t(k) * std::size_t(fCells) + j) * std::size_t(fCells) + i);
            return;
        }
        const std::uint32_t n = 2u << level;
        struct Child {
            float enter;
            std::uint32_t i, j, k;
        } children[8];
        int found = 0;
        for (std::uint32_t c = 0; c < 8; ++c) {
            // Bit 0 of c picks the x half, bit 1 the y half, bit 2 the z half.
            const std::uint32_t ci = 2 * i + (c & 1), cj = 2 * j + ((c >> 1) & 1),
                                ck = 2 * k + (c >> 2);
            // Empty subtrees are skipped without a box test.
            if (!fOccupied[fLevelStart[level + 1] + (ck * n + cj) * n + ci])
                continue;
            const TAffineVector lo = fBounds.min + extent * (TAffineVector(ci, cj, ck) / float(n));
            const TAffineVector hi =
                fBounds.min + extent * (TAffineVector(ci + 1, cj + 1, ck + 1) / float(n));
            float enter;
            if (!Slab(lo - grow, hi + grow, start, direction, inverse, maxT, &enter))
                continue;
            // Insertion sort by entry t puts children in the order the ray enters them.
            int at = found++;
            while (at > 0 && children[at - 1].enter > enter) {
                children[at] = children[at - 1];
                --at;
            }
            children[at] = Child{enter, ci, cj, ck};
        }
        for (int c = 0; c < found; ++c) {
            // Sorted, so once one child is entered beyond best, all later ones are too.
            if (children[c].enter > best)
                break;
            self(self, level + 1, children[c].i, children[c].j, children[c].k);
        }
    };

    float enter;
    // A ray missing the grown root box leaves best and the result untouched.
    if (!Slab(fBounds.min - grow, fBounds.max + grow, start, direction, inverse, maxT, &enter))
        return;
    node(node, 0, 0, 0, 0);
}

bool Octree::RayCastIntersect(const TAffineVector& start, const TAffineVector& direction,
                              TAffineVector* hitPoint, TAffineVector* hitNormal) const
{
    if (fRuns.empty())
        return false;
    // maxT is infinite, so t is in units of direction and the hit point follows as start +
    // direction * best.
    float best = std::numeric_limits<float>::infinity();
    std::uint32_t bestTriangle = 0;
    bool hit = false;
    Traverse(start, direction, std::numeric_limits<float>::infinity(), fSlack, best,
             [&](std::uint32_t t) {
                 float at;
                 if (!RayTriangle(start, direction, fVertices[3 * t], fVertices[3 * t + 1],
                                  fVertices[3 * t + 2], &at))
                     return;
                 // Ties go to the lower triangle index, so the result does not depend on visiting
                 // order.
                 if (at < best || (at == best && t < bestTriangle)) {
                     best = at;
                     bestTriangle = t;
                     hit = true;
                 }
             });
    if (!hit)
        return false;
    // Both outputs are optional; null pointers are simply not written.
    if (hitPoint)
        *hitPoint = start + direction * best;
    if (hitNormal)
        *hitNormal = TriangleNormal(fVertices[3 * bestTriangle], fVertices[3 * bestTriangle + 1],
                                    fVertices[3 * bestTriangle + 2]);
    return true;
}

bool Octree::SphereSweepIntersect(const TAffineVector& start, const TAffineVector& direction,
                                  float distance, float radius, TAffineVector* hitPoint,
                                  TAffineVector* hitNormal) const
{
    if (fRuns.empty())
        return false;
    // The sweep runs along the unit direction for distance; a zero direction becomes a sweep of
    // length 0.
    const float len = glm::length(direction);
    const TAffineVector unit = len > 0.0f ? direction / len : TAffineVector(0.0f);
    if (len <= 0.0f)
        distance = 0.0f;
    float best = std::numeric_limits<float>::infinity();
    std::uint32_t bestTriangle = 0;
    TAffineVector bestContact(0.0f);
    bool hit = false;
    // Negative radius and distance are raised to 0 for the culling boxes only; the exact test
    // receives the values given.
    Traverse(start, unit, std::max(0.0f, distance), std::max(0.0f, radius) + fSlack, best,
             [&](std::uint32_t t) {
                 float at;
                 TAffineVector contact;
                 if (!SphereSweepTriangle(start, unit, distance, radius, fVertices[3 * t],
                                          fVertices[3 * t + 1], fVertices[3 * t + 2], &at,
                                          &contact))
                     return;
                 if (at < best || (at == best && t < bestTriangle)) {
                     best = at;
                     bestTriangle = t;
                     bestContact = contact;
                     hit = true;
                 }
             });
    if (!hit)
        return false;
    // The hit point is the contact on the triangle, while the normal is computed from the sphere
    // centre at best.
    if (hitPoint)
        *hitPoint = bestContact;
    if (hitNormal)
        *hitNormal = SphereContactNormal(start + unit * best, bestContact,
                                         fVertices[3 * bestTriangle],
                                         fVertices[3 * bestTriangle + 1],
                                         fVertices[3 * bestTriangle + 2]);
    return true;
}

bool Octree::TriangleIntersectAABB(const TAABB& box, const TMatrix& m1to2, const TMatrix& m2to1,
                                   TAffineVectorList* triangles) const
{
    if (fRuns.empty())
        return false;
    // An inverted box holds nothing and overlaps nothing.
    if (box.min.x > box.max.x || box.min.y > box.max.y || box.min.z > box.max.z)
        return false;

    // The box's bounds in the octree's frame, grown to cover the rounding of both frame
    // changes; only candidates are picked with them, the exact test runs in frame 1.
    const TAffineVector centre = geom::TransformPoint((box.min + box.max) * 0.5f, m1to2);
    const TAffineVector half = (box.max - box.min) * 0.5f;
    // The half sizes weighted by the absolute rows of m1to2 give the axis-aligned half extent of
    // the moved box.
    TAffineVector reach = glm::abs(geom::Row(m1to2, 0)) * half.x +
                          glm::abs(geom::Row(m1to2, 1)) * half.y +
                          glm::abs(geom::Row(m1to2, 2)) * half.z;
    // Grown by the slack plus a margin of 1e-4 of the magnitudes involved, for the rounding of
    // both frame changes.
    reach += TAffineVector(fSlack + 1e-4f * (MaxAbs(centre) + MaxAbs(reach)));
    const TAffineVector qlo = centre - reach;
    const TAffineVector qhi = centre + reach;
    if (!Overlaps(fBounds.min, fBounds.max, qlo, qhi))
        return false;

    // LeafIndex clamps, so a box reaching past the bounds scans only the edge leaves.
    const int i0 = LeafIndex(qlo.x, 0), i1 = LeafIndex(qhi.x, 0);
    const int j0 = LeafIndex(qlo.y, 1), j1 = LeafIndex(qhi.y, 1);
    const int k0 = LeafIndex(qlo.z, 2), k1 = LeafIndex(qhi.z, 2);
    const std::uint32_t stamp = NextStamp();
    std::vector<std::uint32_t>& candidates = fCandidates;
    candidates.clear();
    // Rounded outwards, like the triangles' step bounds, so no candidate is lost to rounding.
    std::int16_t slo[3], shi[3];
    for (int a = 0; a < 3; ++a) {
        slo[a] = Step(qlo[a], a, false);
        shi[a] = Step(qhi[a], a, true);
    }
    const Probe probe(slo, shi);
    std::uint32_t* stamps = fStamps.data();
    for (int k = k0; k <= k1; ++k) {
        for (int j = j0; j <= j1; ++j) {
            // Leaves along x are consecutive, so each (j, k) row is one index range.
            const std::size_t row = (std::size_t(k) * std::size_t(fCells) + std::size_t(j)) *
                                    std::size_t(fCells);
            for (std::size_t leaf = row + std::size_t(i0); leaf <= row + std::size_t(i1);
                 ++leaf) {
                const Run* runs = fRuns.data() + fLeafRuns[leaf];
                const Lanes* groups = fGroups.data() + fLeafGroups[leaf];
                // Each group covers up to eight consecutive runs of the leaf.
                const std::size_t groupCount = fLeafGroups[leaf + 1] - fLeafGroups[leaf];
                for (std::size_t g = 0; g < groupCount; ++g) {
                    // Each set bit names a run whose union box meets the query; near &= near - 1
                    // clears the lowest bit and countr_zero gives its lane, i.e. run 8 * g + lane.
                    for (unsigned near = probe.Meet8(groups[g].bounds); near; near &= near - 1) {
                        const Run& run = runs[8 * g + std::size_t(std::countr_zero(near))];
                        // The same test on the run's own lanes picks triangles; padded lanes have
                        // empty bounds and never appear.
                        for (unsigned h = probe.Meet8(run.box.bounds); h; h &= h - 1) {
                            const std::uint32_t t = run.triangle[std::countr_zero(h)];
                            if (stamps[t] == stamp)
                                continue;
                            stamps[t] = stamp;
                            candidates.push_back(t);
                        }
                    }
                }
            }
        }
    }
    if (candidates.empty())
        return false;

    // The exact test is done with box in its own frame through m2to1 and leaves three points in p,
    // which are the ones appended on a hit.
    auto touches = [&](std::uint32_t t, TAffineVector* p) {
        return TriangleInFrameOverlapsBox(box, m2to1, fVertices[3 * t], fVertices[3 * t + 1],
                                          fVertices[3 * t + 2], p);
    };
    TAffineVector p[3];
    // Without an output list the first touching candidate settles the answer.
    if (!triangles) {
        for (std::uint32_t t : candidates)
            if (touches(t, p))
                return true;
        return false;
    }
    // Sorted by index, so output order does not depend on the order the leaves were scanned.
    std::sort(candidates.begin(), candidates.end());
    bool any = false;
    for (std::uint32_t t : candidates) {
        if (!touches(t, p))
            continue;
        triangles->insert(triangles->end(), p, p + 3);
        any = true;
    }
    return any;
}

} // namespace scene
