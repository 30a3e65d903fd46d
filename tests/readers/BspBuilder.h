// Builds small Quake 3 level files in memory for reader tests.
#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

// Holds the pieces of a level as plain lists; Build lays them out as a byte image. A test can edit
// fields such as magic, version or faces after AddQuad or AddPatch and call Build again to get a
// damaged file.
struct BspBuilder {
    struct Vert {
        std::array<float, 3> p{};
        std::array<float, 2> st{}, lm{};
        // The normal defaults to +z, matching the quads and patches added below.
        std::array<float, 3> n{0, 0, 1};
    };
    struct Face {
        // A plain face defaults to type 1 and lightmap -1; sizeX and sizeY matter only for
        // patches.
        int texture = 0, type = 1, vertex = 0, nVertices = 0, meshVert = 0, nMeshVerts = 0, lightmap = -1;
        int sizeX = 0, sizeY = 0;
    };
    // One name by default, so texture index 0 is valid without further setup.
    std::vector<std::string> textures{"textures/base/chao"};
    std::vector<Vert> vertices;
    std::vector<std::int32_t> meshVerts;
    std::vector<Face> faces;
    int lightmaps = 0;
    std::string magic = "IBSP";
    int version = 46;

    std::vector<std::uint8_t> Build() const
    {
        // Each lump is filled on its own, then all 17 are appended in index order; unfilled ones
        // still get a table entry with length 0.
        std::vector<std::uint8_t> lumps[17];
        for (const auto& t : textures) {
            // 72-byte zeroed record; the name is cut to 63 bytes so at least one zero byte follows
            // it.
            std::vector<std::uint8_t> rec(72, 0);
            std::memcpy(rec.data(), t.data(), std::min<std::size_t>(t.size(), 63));
            Append(lumps[1], rec);
        }
        {
            // One 40-byte record with 0 at offset 24 and the face count at 28, so it spans every
            // face.
            std::vector<std::uint8_t> model(40, 0);
            Put(model, 24, 0);
            Put(model, 28, static_cast<std::int32_t>(faces.size()));
            Append(lumps[7], model);
        }
        for (const auto& v : vertices) {
            // 44 bytes per vertex, filled with 0xFF; the floats cover bytes 0 to 39 and the last
            // four stay 0xFF.
            std::vector<std::uint8_t> rec(44, 0xFF);
            for (int i = 0; i < 3; ++i)
                PutF(rec, 4 * static_cast<std::size_t>(i), v.p[static_cast<std::size_t>(i)]);
            PutF(rec, 12, v.st[0]);
            PutF(rec, 16, v.st[1]);
            PutF(rec, 20, v.lm[0]);
            PutF(rec, 24, v.lm[1]);
            for (int i = 0; i < 3; ++i)
                PutF(rec, 28 + 4 * static_cast<std::size_t>(i), v.n[static_cast<std::size_t>(i)]);
            Append(lumps[10], rec);
        }
        for (std::int32_t m : meshVerts) {
            std::vector<std::uint8_t> rec(4);
            Put(rec, 0, m);
            Append(lumps[11], rec);
        }
        for (const auto& f : faces) {
            // 104 bytes per face; fields not written stay zero.
            std::vector<std::uint8_t> rec(104, 0);
            Put(rec, 0, f.texture);
            Put(rec, 8, f.type);
            Put(rec, 12, f.vertex);
            Put(rec, 16, f.nVertices);
            Put(rec, 20, f.meshVert);
            Put(rec, 24, f.nMeshVerts);
            Put(rec, 28, f.lightmap);
            Put(rec, 96, f.sizeX);
            Put(rec, 100, f.sizeY);
            Append(lumps[13], rec);
        }
        // 128 x 128 x 3 bytes of 0x40 per lightmap, so two give 98304 bytes.
        lumps[14].assign(static_cast<std::size_t>(lightmaps) * 128 * 128 * 3, 0x40);

        // 8 bytes of magic and version, then 17 entries of offset and length, 144 bytes in all;
        // the first lump starts at 144.
        std::vector<std::uint8_t> out(8 + 17 * 8, 0);
        // The first four bytes of magic are copied as they are, with no terminator.
        std::memcpy(out.data(), magic.data(), 4);
        Put(out, 4, version);
        for (int i = 0; i < 17; ++i) {
            // Each offset is the image size just before the lump is appended, so lumps sit back to
            // back in index order with no padding.
            Put(out, 8 + 8 * static_cast<std::size_t>(i), static_cast<std::int32_t>(out.size()));
            Put(out, 12 + 8 * static_cast<std::size_t>(i), static_cast<std::int32_t>(lumps[i].size()));
            Append(out, lumps[i]);
        }
        return out;
    }

    // A unit quad in the z = 0 plane facing +z, as the editor stores it (clockwise).
    void AddQuad(int texture, int lightmap)
    {
        const int base = static_cast<int>(vertices.size());
        vertices.push_back({{0, 0, 0}});
        vertices.push_back({{1, 0, 0}});
        vertices.push_back({{1, 1, 0}});
        vertices.push_back({{0, 1, 0}});
        const int mv = static_cast<int>(meshVerts.size());
        // Indices are offsets from the face's first vertex, so every quad uses 0 to 3 whatever
        // base is.
        for (int i : {0, 2, 1, 0, 3, 2})
            meshVerts.push_back(i);
        // Type 1 with 4 vertices and 6 indices; sizeX and sizeY stay 0.
        faces.push_back({texture, 1, base, 4, mv, 6, lightmap});
    }

    // A flat 3x3 patch over [0,2]x[0,2] at height z.
    void AddPatch(int texture, int lightmap, float z)
    {
        const int base = static_cast<int>(vertices.size());
        // Control points row by row, x changing fastest: x = i, y = j.
        for (int j = 0; j < 3; ++j)
            for (int i = 0; i < 3; ++i)
                vertices.push_back({{static_cast<float>(i), static_cast<float>(j), z}});
        Face f;
        f.texture = texture;
        f.type = 2;
        f.vertex = base;
        f.nVertices = 9;
        f.lightmap = lightmap;
        f.sizeX = 3;
        f.sizeY = 3;
        // Type 2 uses no mesh indices; the 3 x 3 size must match the 9 vertices.
        faces.push_back(f);
    }

    // Writes the value's bytes in host order; off + 4 must not pass the end of v.
    static void Put(std::vector<std::uint8_t>& v, std::size_t off, std::int32_t x) { std::memcpy(v.data() + off, &x, 4); }
    static void PutF(std::vector<std::uint8_t>& v, std::size_t off, float x) { std::memcpy(v.data() + off, &x, 4); }
    static void Append(std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b) { a.insert(a.end(), b.begin(), b.end()); }
};
