// Materials and the named material library that meshes and sprites refer to by name.
#pragma once

#include "Component.h"
#include "Image.h"
#include "VectorTypes.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace scene {

class MaterialLibrary;
class LibMaterial;

enum class PolygonMode : std::uint8_t { pmFill, pmLines, pmPoints };
enum class BlendingMode : std::uint8_t { bmOpaque, bmTransparency, bmAdditive, bmAlphaTest };
// How the texture's alpha is obtained: as stored in the image, forced opaque, or from the
// pixels' intensity.
enum class ImageAlpha : std::uint8_t { tiaDefault, tiaOpaque, tiaAlphaFromIntensity };
enum class FilteringQuality : std::uint8_t { tfIsotropic, tfAnisotropic };

// Lighting colours of one side of the faces.
struct FaceProperties {
    TColorVector Ambient{0.2f, 0.2f, 0.2f, 1.0f};
    TColorVector Diffuse{0.8f, 0.8f, 0.8f, 1.0f};
    TColorVector Emission{0.0f, 0.0f, 0.0f, 1.0f};
    TColorVector Specular{0.0f, 0.0f, 0.0f, 1.0f};
    float Shininess = 0.0f;
};

struct MaterialTexture {
    // Shared, so copies of a material (a proxy's, an assigned mesh's) keep one picture.
    std::shared_ptr<Image> Picture;
    bool Enabled = false;
    ImageAlpha Alpha = ImageAlpha::tiaDefault;
    FilteringQuality Filtering = FilteringQuality::tfIsotropic;
    // The name the picture was asked for with, before the library's search path.
    std::string FileName;

    bool HasPicture() const { return Picture && !Picture->Empty(); }
    // Width and height in texels; 0 without a picture.
    int Width() const { return Picture ? Picture->Width() : 0; }
    int Height() const { return Picture ? Picture->Height() : 0; }
};

struct Material {
    FaceProperties Front;
    FaceProperties Back;
    PolygonMode Polygons = PolygonMode::pmFill;
    bool FaceCulling = true;
    bool IgnoreFog = false;
    bool NoLighting = false;
    BlendingMode Blending = BlendingMode::bmOpaque;
    MaterialTexture Texture;

    // A node's own material may stand for a library material instead: when both are
    // set, the named material of that library is used. The library is not owned.
    MaterialLibrary* Library = nullptr;
    std::string LibMaterialName;

    // The library material referred to, or nil.
    LibMaterial* ResolveLibMaterial() const;
};

// A named material of a library, with the texture offset and scale that texture-strip
// animation moves.
class LibMaterial {
public:
    const std::string& Name() const { return FName; }
    // Renaming counts as a change of the library.
    void SetName(std::string name);

    Material& GetMaterial() { return FMaterial; }
    const Material& GetMaterial() const { return FMaterial; }

    const TAffineVector& TextureOffset() const { return FTextureOffset; }
    void SetTextureOffset(const TAffineVector& v);
    const TAffineVector& TextureScale() const { return FTextureScale; }
    void SetTextureScale(const TAffineVector& v);

    MaterialLibrary* Library() const { return FLibrary; }
    int Index() const;

    // Call after editing the material in place, so a renderer sees it.
    void NotifyChange();
    std::uint64_t ChangeCount() const { return FChangeCount; }

private:
    friend class MaterialLibrary;
    LibMaterial(MaterialLibrary* library, std::string name) : FLibrary(library), FName(std::move(name)) {}

    MaterialLibrary* FLibrary;
    std::string FName;
    Material FMaterial;
    TAffineVector FTextureOffset{0.0f, 0.0f, 0.0f};
    TAffineVector FTextureScale{1.0f, 1.0f, 1.0f};
    std::uint64_t FChangeCount = 0;
};

// An ordered list of named materials. Names need not be unique; lookups take the first.
class MaterialLibrary : public Component {
public:
    explicit MaterialLibrary(Component* owner = nullptr);
    ~MaterialLibrary() override;

    int Count() const { return static_cast<int>(FItems.size()); }
    // Raises EListError for a bad index.
    LibMaterial* Items(int index) const;

    // Appends a material with default settings.
    LibMaterial* AddNew(const std::string& name = {});
    // Appends a material with the given settings.
    LibMaterial* Add(const std::string& name, const Material& material);

    // Exact, case-sensitive name; the first match. -1 / nil when absent.
    int IndexOf(const std::string& name) const;
    LibMaterial* FindByName(const std::string& name) const;
    int IndexOf(const LibMaterial* item) const;

    // Frees the material; later items move down one place. Raises for a bad index.
    void Delete(int index);
    void Clear();

    // Directories searched for texture files, separated by ';'.
    const std::string& TexturePaths() const { return FTexturePaths; }
    void SetTexturePaths(std::string paths) { FTexturePaths = std::move(paths); }
    std::vector<std::string> TexturePathList() const;
    // The texture file as found: the name itself when it names an existing file
    // (relative to the current directory), else the first search directory holding it.
    // Empty when none does.
    std::string LocateTextureFile(const std::string& fileName) const;

    // Grows on every change of the list, a rename, or an announced material edit.
    std::uint64_t ChangeCount() const { return FChangeCount; }
    void NotifyChange() { ++FChangeCount; }

private:
    std::vector<std::unique_ptr<LibMaterial>> FItems;
    std::string FTexturePaths;
    std::uint64_t FChangeCount = 0;
};

} // namespace scene
