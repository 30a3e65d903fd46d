/*
 * Implements the material library: an owning list of LibMaterials, name lookups over it, and the
 * search of texture files along a ';'-separated path list. Each LibMaterial keeps a pointer to its
 * library, and its NotifyChange raises both its own ChangeCount and the library's, so one library
 * counter reflects list edits, renames and announced material edits. Material::ResolveLibMaterial
 * looks the name up again on every call, so it follows renames and deletions at once.
 */
#include "Rtl.h"
#include "MaterialLibrary.h"

#include <filesystem>
#include <stdexcept>
#include <system_error>

namespace scene {

namespace {
// The error_code overload turns a missing or unreadable path into false instead of a thrown
// filesystem_error.
bool IsFile(const std::filesystem::path& p)
{
    std::error_code ec;
    return std::filesystem::is_regular_file(p, ec);
}
} // namespace

LibMaterial* Material::ResolveLibMaterial() const
{
    // Both a library and a non-empty name are needed; with duplicate names the first one in list
    // order wins.
    return Library && !LibMaterialName.empty() ? Library->FindByName(LibMaterialName) : nullptr;
}

void LibMaterial::SetName(std::string name)
{
    // Setting the same name again counts no change.
    if (name == FName)
        return;
    FName = std::move(name);
    NotifyChange();
}

void LibMaterial::SetTextureOffset(const TAffineVector& v)
{
    FTextureOffset = v;
    NotifyChange();
}

void LibMaterial::SetTextureScale(const TAffineVector& v)
{
    FTextureScale = v;
    NotifyChange();
}

// A linear search by pointer, so the index follows any Delete that moved the item down.
int LibMaterial::Index() const { return FLibrary ? FLibrary->IndexOf(this) : -1; }

void LibMaterial::NotifyChange()
{
    ++FChangeCount;
    if (FLibrary)
        FLibrary->NotifyChange();
}

MaterialLibrary::MaterialLibrary(Component* owner) : Component(owner) {}

// Destroying runs before the items are freed by the member destructors.
MaterialLibrary::~MaterialLibrary() { Destroying(); }

LibMaterial* MaterialLibrary::Items(int index) const
{
    if (index < 0 || index >= Count())
        throw EListError("Índice de material fora dos limites: " + std::to_string(index));
    return FItems[static_cast<std::size_t>(index)].get();
}

LibMaterial* MaterialLibrary::AddNew(const std::string& name)
{
    // The LibMaterial constructor is private and only this friend class can call it, hence the
    // plain new wrapped at once in a unique_ptr.
    FItems.push_back(std::unique_ptr<LibMaterial>(new LibMaterial(this, name)));
    NotifyChange();
    return FItems.back().get();
}

LibMaterial* MaterialLibrary::Add(const std::string& name, const Material& material)
{
    LibMaterial* m = AddNew(name);
    // The settings are copied after AddNew has already counted the change, so this copy does not
    // raise the counters a second time.
    m->FMaterial = material;
    return m;
}

int MaterialLibrary::IndexOf(const std::string& name) const
{
    for (std::size_t i = 0; i < FItems.size(); ++i)
        if (FItems[i]->Name() == name)
            return static_cast<int>(i);
    return -1;
}

LibMaterial* MaterialLibrary::FindByName(const std::string& name) const
{
    const int i = IndexOf(name);
    return i < 0 ? nullptr : FItems[static_cast<std::size_t>(i)].get();
}

int MaterialLibrary::IndexOf(const LibMaterial* item) const
{
    for (std::size_t i = 0; i < FItems.size(); ++i)
        if (FItems[i].get() == item)
            return static_cast<int>(i);
    return -1;
}

void MaterialLibrary::Delete(int index)
{
    // Items throws EListError for a bad index before erase can run; erasing frees the material, so
    // pointers to it no longer hold.
    Items(index); // range check
    FItems.erase(FItems.begin() + index);
    NotifyChange();
}

void MaterialLibrary::Clear()
{
    // Clearing an empty list counts no change.
    if (FItems.empty())
        return;
    FItems.clear();
    NotifyChange();
}

std::vector<std::string> MaterialLibrary::TexturePathList() const
{
    std::vector<std::string> list;
    std::size_t start = 0;
    // The <= lets the text after the last ';' be read; empty segments are dropped, e.g.
    // "tex;;maps;" gives "tex" and "maps".
    while (start <= FTexturePaths.size()) {
        std::size_t end = FTexturePaths.find(';', start);
        if (end == std::string::npos)
            end = FTexturePaths.size();
        if (end > start)
            list.push_back(FTexturePaths.substr(start, end - start));
        start = end + 1;
    }
    return list;
}

std::string MaterialLibrary::LocateTextureFile(const std::string& fileName) const
{
    if (fileName.empty())
        return {};
    // A name that already reaches a file is returned unchanged, before any search directory is
    // tried.
    if (IsFile(fileName))
        return fileName;
    const std::filesystem::path name(fileName);
    // An absolute name that is not a file gets no search, since joining it to a directory would
    // only give the name back.
    if (name.is_absolute())
        return {};
    for (const std::string& dir : TexturePathList()) {
        const std::filesystem::path candidate = std::filesystem::path(dir) / name;
        if (IsFile(candidate))
            return candidate.string();
    }
    return {};
}

} // namespace scene
