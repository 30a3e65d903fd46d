/*
 * Parses an IBSP level file from a byte span into textures, vertices, lightmaps and triangle index
 * lists grouped by texture and lightmap pair. A Reader checks every lump range and every record
 * field before use, and throws EReadError naming the file at the first problem, so a returned
 * Level holds only in-range indices. Polygon and mesh faces copy their stored triangles. Curved
 * patch faces are tessellated into new vertices appended after the file's own, with PatchLevel
 * subdivisions per 3x3 control block. Billboards are counted and dropped, and AddTriangle winds
 * every triangle to agree with its vertex normals.
 */
#include "Q3Bsp.h"

#include "Rtl.h"
#include "VectorGeometry.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <utility>

namespace scene::q3 {

namespace {

constexpr int kVersion = 46;
constexpr int kLumpCount = 17;
// The header is the magic and the version, then an offset and a length for each lump: 8 + 17 * 8 =
// 144 bytes.
constexpr std::size_t kHeaderSize = 8 + kLumpCount * 8;

enum Lump { lTextures = 1, lModels = 7, lVertices = 10, lMeshVerts = 11, lFaces = 13, lLightmaps = 14 };

constexpr std::size_t kTextureSize = 72;
constexpr std::size_t kModelSize = 40;
constexpr std::size_t kVertexSize = 44;
constexpr std::size_t kFaceSize = 104;
constexpr std::size_t kLightmapBytes = kLightmapSize * kLightmapSize * 3;

enum FaceType { ftPolygon = 1, ftPatch = 2, ftMesh = 3, ftBillboard = 4 };

class Reader {
public:
    Reader(std::span<const std::uint8_t> bytes, const std::string& name) : FBytes(bytes), FName(name) {}

    [[noreturn]] void Fail(const std::string& what) const
    {
        throw EReadError("Nível Quake 3 inválido em " + FName + ": " + what);
    }

    // The read goes through memcpy, so unaligned offsets work, in host byte order; callers keep
    // off + 4 within the span.
    std::int32_t I32(std::size_t off) const
    {
        std::uint32_t v;
        std::memcpy(&v, FBytes.data() + off, 4);
        return static_cast<std::int32_t>(v);
    }
    float F32(std::size_t off) const
    {
        float f;
        std::memcpy(&f, FBytes.data() + off, 4);
        return f;
    }

    struct LumpRange {
        std::size_t offset = 0;
        std::size_t count = 0;
    };

    // A lump's place, checked against the file, as a count of records of recordSize.
    LumpRange Range(int lump, std::size_t recordSize, const char* what) const
    {
        // The entry for lump k sits at 8 + k * 8; the highest one used, lump 14, ends at byte 128,
        // inside the 144-byte header that Read checks first.
        const std::int32_t off = I32(8 + static_cast<std::size_t>(lump) * 8);
        const std::int32_t len = I32(8 + static_cast<std::size_t>(lump) * 8 + 4);
        // Comparing len against size - off avoids overflowing off + len: in a 1000-byte file,
        // offset 900 with length 200 fails because 200 > 100.
        if (off < 0 || len < 0 || static_cast<std::size_t>(off) > FBytes.size() ||
            static_cast<std::size_t>(len) > FBytes.size() - static_cast<std::size_t>(off))
            Fail(Format("o bloco de %s (deslocamento %d, tamanho %d) passa do fim do arquivo de %zu bytes", what, off,
                        len, FBytes.size()));
        // A partial trailing record is rejected rather than cut off, so the returned count is
        // always whole records.
        if (static_cast<std::size_t>(len) % recordSize != 0)
            Fail(Format("o bloco de %s tem %d bytes, que não são múltiplo de %zu", what, len, recordSize));
        return {static_cast<std::size_t>(off), static_cast<std::size_t>(len) / recordSize};
    }

    const std::uint8_t* At(std::size_t off) const { return FBytes.data() + off; }
    std::size_t Size() const { return FBytes.size(); }

private:
    std::span<const std::uint8_t> FBytes;
    // This refers to the caller's string, so the Reader must not outlive the name passed in.
    const std::string& FName;
};

Vertex Lerp3(const Vertex& a, const Vertex& b, const Vertex& c, float t)
{
    // These are quadratic Bezier weights and they sum to 1: at t = 0.5 they are 0.25, 0.5 and
    // 0.25, and t = 0 or 1 yields a or c.
    const float w0 = (1 - t) * (1 - t), w1 = 2 * t * (1 - t), w2 = t * t;
    Vertex v;
    v.Position = a.Position * w0 + b.Position * w1 + c.Position * w2;
    v.TexCoord = a.TexCoord * w0 + b.TexCoord * w1 + c.TexCoord * w2;
    v.LightmapCoord = a.LightmapCoord * w0 + b.LightmapCoord * w1 + c.LightmapCoord * w2;
    v.Normal = a.Normal * w0 + b.Normal * w1 + c.Normal * w2;
    // Colour bytes are blended in float, rounded to nearest by adding 0.5 before truncation, and
    // clamped to 0..255.
    for (int k = 0; k < 4; ++k)
        v.Color[k] = static_cast<std::uint8_t>(
            std::clamp(a.Color[k] * w0 + b.Color[k] * w1 + c.Color[k] * w2 + 0.5f, 0.0f, 255.0f));
    return v;
}

// Appends one triangle wound so that (b - a) x (c - a) faces where its vertex normals
// point: the player's collision relies on face normals pointing into open space.
void AddTriangle(std::vector<std::uint32_t>& out, const std::vector<Vertex>& verts, std::uint32_t a, std::uint32_t b,
                 std::uint32_t c)
{
    const TAffineVector n = geom::Cross(verts[b].Position - verts[a].Position, verts[c].Position - verts[a].Position);
    const TAffineVector vn = verts[a].Normal + verts[b].Normal + verts[c].Normal;
    // A zero dot product, as from a degenerate triangle, keeps the order given.
    if (geom::Dot(n, vn) < 0.0f)
        std::swap(b, c);
    out.insert(out.end(), {a, b, c});
}

} // namespace

std::size_t Level::TriangleCount() const
{
    // Patch triangles count too, since they live in the same index lists.
    std::size_t n = 0;
    for (const SurfaceGroup& g : Groups)
        n += g.Indices.size() / 3;
    return n;
}

Level Read(std::span<const std::uint8_t> bytes, const std::string& fileName, int patchLevel)
{
    Reader r(bytes, fileName);
    if (bytes.size() < kHeaderSize)
        r.Fail(Format("arquivo de %zu bytes, menor que o cabeçalho de %zu", bytes.size(), kHeaderSize));
    if (std::memcmp(bytes.data(), "IBSP", 4) != 0)
        r.Fail("falta a assinatura IBSP");
    if (r.I32(4) != kVersion)
        r.Fail(Format("versão %d; só a versão %d é lida", r.I32(4), kVersion));

    Level level;
    // Each 3x3 patch block becomes (L + 1) squared vertices and 2 * L squared triangles, so the
    // clamp caps one block at 4225 vertices and 8192 triangles.
    level.PatchLevel = std::clamp(patchLevel, 1, 64);

    const auto texLump = r.Range(lTextures, kTextureSize, "texturas");
    for (std::size_t i = 0; i < texLump.count; ++i) {
        const auto* p = reinterpret_cast<const char*>(r.At(texLump.offset + i * kTextureSize));
        // The name is the record's first 64 bytes up to the first NUL; a name that fills all 64
        // bytes keeps its full length.
        level.Textures.emplace_back(p, strnlen(p, 64));
    }

    const auto vertLump = r.Range(lVertices, kVertexSize, "vértices");
    level.Vertices.resize(vertLump.count);
    for (std::size_t i = 0; i < vertLump.count; ++i) {
        // The record holds the position at 0, texture coordinates at 12, lightmap coordinates at
        // 20, the normal at 28 and four colour bytes at 40, 44 bytes in all.
        const std::size_t o = vertLump.offset + i * kVertexSize;
        Vertex& v = level.Vertices[i];
        v.Position = {r.F32(o), r.F32(o + 4), r.F32(o + 8)};
        v.TexCoord = {r.F32(o + 12), r.F32(o + 16)};
        v.LightmapCoord = {r.F32(o + 20), r.F32(o + 24)};
        v.Normal = {r.F32(o + 28), r.F32(o + 32), r.F32(o + 36)};
        std::memcpy(v.Color.data(), r.At(o + 40), 4);
    }
    // Tessellation appends to Vertices, so faces are checked against this count of stored
    // vertices, not against the growing size.
    const std::size_t fileVertices = vertLump.count;

    const auto meshLump = r.Range(lMeshVerts, 4, "índices de malha");
    const auto lmLump = r.Range(lLightmaps, kLightmapBytes, "mapas de luz");
    for (std::size_t i = 0; i < lmLump.count; ++i) {
        const std::uint8_t* p = r.At(lmLump.offset + i * kLightmapBytes);
        level.Lightmaps.emplace_back(p, p + kLightmapBytes);
    }

    const auto faceLump = r.Range(lFaces, kFaceSize, "faces");
    // Every model's faces: check that the models only name faces that exist.
    const auto modelLump = r.Range(lModels, kModelSize, "modelos");
    for (std::size_t i = 0; i < modelLump.count; ++i) {
        const std::size_t o = modelLump.offset + i * kModelSize;
        const std::int32_t first = r.I32(o + 24), n = r.I32(o + 28);
        // The sum is done in size_t, so a large first plus n cannot wrap.
        if (first < 0 || n < 0 || static_cast<std::size_t>(first) + static_cast<std::size_t>(n) > faceLump.count)
            r.Fail(Format("o modelo %zu usa as faces %d a %d de %zu", i, first, first + n - 1, faceLump.count));
    }

    // Maps a texture and lightmap pair to its index in Groups, so faces that share both fill one
    // index list, in order of first use.
    std::map<std::pair<int, int>, std::size_t> groupOf;
    auto groupFor = [&](int tex, int lm) -> SurfaceGroup& {
        auto [it, fresh] = groupOf.try_emplace({tex, lm}, level.Groups.size());
        if (fresh)
            level.Groups.push_back({tex, lm, {}});
        // The returned reference is used only within one face, and groupFor is called once per
        // face, so no later push_back reaches it.
        return level.Groups[it->second];
    };

    for (std::size_t f = 0; f < faceLump.count; ++f) {
        const std::size_t o = faceLump.offset + f * kFaceSize;
        const std::int32_t texture = r.I32(o), type = r.I32(o + 8);
        const std::int32_t first = r.I32(o + 12), count = r.I32(o + 16);
        const std::int32_t meshFirst = r.I32(o + 20), meshCount = r.I32(o + 24);
        // Negative lightmap numbers (-1 none, -2 white, -3 by vertex) all mean no lightmap.
        const std::int32_t lm = std::max(r.I32(o + 28), -1);
        // Billboards are skipped before any other check, so their texture and vertex fields are
        // never validated.
        if (type == ftBillboard) {
            ++level.SkippedBillboards;
            continue;
        }
        if (type != ftPolygon && type != ftMesh && type != ftPatch)
            r.Fail(Format("a face %zu tem o tipo %d desconhecido", f, type));
        if (texture < 0 || static_cast<std::size_t>(texture) >= level.Textures.size())
            r.Fail(Format("a face %zu usa a textura %d de %zu", f, texture, level.Textures.size()));
        if (lm >= 0 && static_cast<std::size_t>(lm) >= level.Lightmaps.size())
            r.Fail(Format("a face %zu usa o mapa de luz %d de %zu", f, lm, level.Lightmaps.size()));
        if (first < 0 || count < 0 || static_cast<std::size_t>(first) + static_cast<std::size_t>(count) > fileVertices)
            r.Fail(Format("a face %zu usa os vértices %d a %d de %zu", f, first, first + count - 1, fileVertices));

        SurfaceGroup& group = groupFor(texture, lm);
        if (type == ftPatch) {
            const std::int32_t w = r.I32(o + 96), h = r.I32(o + 100);
            // Grids must be odd and at least 3 a side to split into overlapping 3x3 blocks; the
            // product is taken in 64 bits so large w and h cannot overflow.
            if (w < 3 || h < 3 || w % 2 == 0 || h % 2 == 0 || static_cast<std::int64_t>(w) * h != count)
                r.Fail(Format("a superfície curva da face %zu tem %dx%d pontos de controle para %d vértices", f, w, h,
                              count));
            const int L = level.PatchLevel;
            const std::size_t before = group.Indices.size();
            // Neighbouring blocks share their edge row or column: a 5x3 grid gives blocks at
            // columns 0 and 2, and a 5x5 grid gives four blocks.
            for (int py = 0; py + 2 < h; py += 2) {
                for (int px = 0; px + 2 < w; px += 2) {
                    Vertex c[3][3]; // copies: the vertex array grows below
                    for (int j = 0; j < 3; ++j)
                        for (int i = 0; i < 3; ++i)
                            c[j][i] = level.Vertices[static_cast<std::size_t>(first + (py + j) * w + px + i)];
                    const auto base = static_cast<std::uint32_t>(level.Vertices.size());
                    for (int j = 0; j <= L; ++j) {
                        // The three control columns are evaluated at row parameter t, then blended
                        // across at i / L, which yields grid point (j, i) at base + j * stride +
                        // i.
                        const float t = static_cast<float>(j) / static_cast<float>(L);
                        const Vertex row0 = Lerp3(c[0][0], c[1][0], c[2][0], t);
                        const Vertex row1 = Lerp3(c[0][1], c[1][1], c[2][1], t);
                        const Vertex row2 = Lerp3(c[0][2], c[1][2], c[2][2], t);
                        for (int i = 0; i <= L; ++i) {
                            Vertex v = Lerp3(row0, row1, row2, static_cast<float>(i) / static_cast<float>(L));
                            v.Normal = geom::Normalized(v.Normal);
                            level.Vertices.push_back(v);
                        }
                    }
                    const auto stride = static_cast<std::uint32_t>(L + 1);
                    for (int j = 0; j < L; ++j)
                        for (int i = 0; i < L; ++i) {
                            // Each cell makes two triangles; with L = 2, cell (0, 0) uses base
                            // offsets 0, 3, 1 and 1, 3, 4 before AddTriangle's winding check.
                            const std::uint32_t v00 = base + static_cast<std::uint32_t>(j) * stride + static_cast<std::uint32_t>(i);
                            const std::uint32_t v01 = v00 + 1, v10 = v00 + stride, v11 = v10 + 1;
                            AddTriangle(group.Indices, level.Vertices, v00, v10, v01);
                            AddTriangle(group.Indices, level.Vertices, v01, v10, v11);
                        }
                }
            }
            // Only the triangles this patch added to the shared group are counted.
            level.PatchTriangles += (group.Indices.size() - before) / 3;
        } else {
            // Mesh indices must come in whole triangles and lie inside the index lump.
            if (meshFirst < 0 || meshCount < 0 || meshCount % 3 != 0 ||
                static_cast<std::size_t>(meshFirst) + static_cast<std::size_t>(meshCount) > meshLump.count)
                r.Fail(Format("a face %zu usa os índices %d a %d de %zu", f, meshFirst, meshFirst + meshCount - 1,
                              meshLump.count));
            for (std::int32_t k = 0; k < meshCount; k += 3) {
                std::uint32_t idx[3];
                for (int e = 0; e < 3; ++e) {
                    const std::int32_t m = r.I32(meshLump.offset + static_cast<std::size_t>(meshFirst + k + e) * 4);
                    if (m < 0 || m >= count)
                        r.Fail(Format("a face %zu tem o índice %d fora dos seus %d vértices", f, m, count));
                    idx[e] = static_cast<std::uint32_t>(first + m);
                }
                // Stored clockwise; taken counter-clockwise so face normals point outwards.
                AddTriangle(group.Indices, level.Vertices, idx[0], idx[2], idx[1]);
            }
        }
    }
    // Groups that only ever received billboards or nothing stay out.
    level.Groups.erase(std::remove_if(level.Groups.begin(), level.Groups.end(),
                                      [](const SurfaceGroup& g) { return g.Indices.empty(); }),
                       level.Groups.end());
    // Each group left holds at least one triangle, and its indices point into Vertices, file
    // vertices first and then patch vertices.
    return level;
}

} // namespace scene::q3
