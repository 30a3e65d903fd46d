/*
 * Loads a Quake 3 level file into a free-form mesh: the file's bytes are parsed by q3::Read at the
 * current patch level, then copied into one new mesh object named after the file. Vertex
 * attributes go across as parallel arrays. Lightmaps become materials in the lightmap library.
 * Each surface group becomes a face group that names its shader and its lightmap. The patch level
 * is process-wide state, read once at the start of each load.
 */
#include "Q3BspReader.h"

#include "FileBytes.h"
#include "FreeForm.h"
#include "ImageFiles.h"
#include "MaterialLibrary.h"
#include "Q3Bsp.h"

#include <map>

namespace scene {

namespace {

// Read at the start of each load, so SetQ3PatchLevel affects only loads that begin after it.
int gPatchLevel = q3::kDefaultPatchLevel;

// The shader name names a picture without its extension, or with it.
void LoadTexture(MaterialLibrary& lib, LibMaterial& mat, const std::string& name)
{
    MaterialTexture& tex = mat.GetMaterial().Texture;
    tex.FileName = name;
    // Tries the name with .jpg, then .tga, then bare; the first one the library locates wins. If
    // none is found, the material keeps the shader name and its texture is not enabled here.
    for (const std::string& candidate : {name + ".jpg", name + ".tga", name}) {
        const std::string found = lib.LocateTextureFile(candidate);
        if (found.empty())
            continue;
        tex.FileName = candidate;
        tex.Picture = LoadImageFile(found);
        tex.Enabled = true;
        return;
    }
}

std::shared_ptr<Image> LightmapPicture(const q3::Lightmap& lm)
{
    auto img = std::make_shared<Image>(q3::kLightmapSize, q3::kLightmapSize);
    auto& px = img->Pixels();
    // Expects three bytes per texel, 128x128 of them as the header describes; each becomes an
    // opaque RGBA pixel.
    for (std::size_t i = 0; i < px.size(); ++i)
        px[i] = {lm[3 * i], lm[3 * i + 1], lm[3 * i + 2], 255};
    return img;
}

void ReadQ3Bsp(const std::string& fileName, FreeForm& mesh)
{
    const std::vector<std::uint8_t> bytes = ReadFileBytes(fileName);
    const q3::Level level = q3::Read(bytes, fileName, gPatchLevel);

    MeshObject& obj = *mesh.MeshObjects().AddNew(fileName);
    obj.Vertices.reserve(level.Vertices.size());
    obj.Normals.reserve(level.Vertices.size());
    obj.TexCoords.reserve(level.Vertices.size());
    obj.LightmapCoords.reserve(level.Vertices.size());
    obj.Colors.reserve(level.Vertices.size());
    for (const q3::Vertex& v : level.Vertices) {
        obj.Vertices.push_back(v.Position);
        obj.Normals.push_back(v.Normal);
        obj.TexCoords.push_back(v.TexCoord);
        obj.LightmapCoords.push_back(v.LightmapCoord);
        // Scales 0..255 bytes to 0..1, so 255 maps to 1.0.
        obj.Colors.push_back(TColorVector(v.Color[0], v.Color[1], v.Color[2], v.Color[3]) / 255.0f);
    }

    // Lightmaps go to the lightmap library, one material each; the face groups name them
    // by their index there.
    int lightmapBase = -1;
    if (MaterialLibrary* lmLib = mesh.GetLightmapLibrary()) {
        // Offsets this level's lightmap indices past materials already in the library: with 2
        // present and 3 new, they are named lightmap2..lightmap4.
        lightmapBase = lmLib->Count();
        for (std::size_t i = 0; i < level.Lightmaps.size(); ++i) {
            LibMaterial& m = *lmLib->AddNew("lightmap" + std::to_string(lightmapBase + static_cast<int>(i)));
            m.GetMaterial().Texture.Picture = LightmapPicture(level.Lightmaps[i]);
            m.GetMaterial().Texture.Enabled = true;
        }
    }

    // This load's own materials, one per shader it uses, added even when the library
    // already has one of that name: the owner tags exactly what it added.
    MaterialLibrary* lib = mesh.UseMeshMaterials() ? mesh.GetMaterialLibrary() : nullptr;
    // Keyed by texture index, so groups using textures 2, 5, 2 add only two materials.
    std::map<int, bool> added;
    for (const q3::SurfaceGroup& g : level.Groups) {
        FaceGroup& fg = obj.AddFaceGroup(level.Textures[static_cast<std::size_t>(g.Texture)]);
        // A group with lightmap 1 and base 2 gets index 3; without a lightmap library every group
        // gets -1.
        fg.LightmapIndex = g.Lightmap >= 0 && lightmapBase >= 0 ? lightmapBase + g.Lightmap : -1;
        fg.VertexIndices = g.Indices;
        if (lib && !added[g.Texture]) {
            added[g.Texture] = true;
            LoadTexture(*lib, *lib->AddNew(fg.MaterialName), fg.MaterialName);
        }
    }
    mesh.GetLoadInfo().PatchTriangles = level.PatchTriangles;
    mesh.GetLoadInfo().PatchLevel = level.PatchLevel;
}

} // namespace

int Q3PatchLevel() { return gPatchLevel; }
void SetQ3PatchLevel(int level) { gPatchLevel = level; }

void RegisterQ3BspReader(MeshReaderRegistry& registry)
{
    registry.Register("bsp", "Quake 3", &ReadQ3Bsp);
    registry.Register("q3bsp", "Quake 3", &ReadQ3Bsp);
}

} // namespace scene
