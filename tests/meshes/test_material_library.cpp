// The material library: ordered named materials, lookups, renames, deletion, the
// texture search path; and the picture a texture holds.
#include "Rtl.h"
#include "Image.h"
#include "MaterialLibrary.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <stdexcept>

using scene::LibMaterial;
using scene::MaterialLibrary;

TEST(MaterialLibrary, AddFindRenameDeleteKeepOrderAndFirstMatch)
{
    MaterialLibrary lib;
    LibMaterial* wood = lib.AddNew("wood");
    lib.AddNew("stone");
    // The second "wood" is accepted, so names need not be unique; lookups return the first match
    // in order, here index 0.
    LibMaterial* wood2 = lib.AddNew("wood");
    ASSERT_EQ(lib.Count(), 3);
    EXPECT_EQ(lib.IndexOf("wood"), 0);
    EXPECT_EQ(lib.FindByName("wood"), wood);
    EXPECT_EQ(lib.FindByName("Wood"), nullptr); // exact names only
    EXPECT_EQ(lib.IndexOf("glass"), -1);

    const auto before = lib.ChangeCount();
    // Renaming raises ChangeCount. The first "wood" left is then wood2 at index 2, which is what
    // FindByName now returns.
    wood->SetName("wood|#7");
    EXPECT_GT(lib.ChangeCount(), before);
    EXPECT_EQ(lib.FindByName("wood"), wood2);
    EXPECT_EQ(lib.IndexOf("wood|#7"), 0);

    // Deleting index 0 shifts later items down: stone moves to 0 and wood2's own Index becomes 1,
    // so an item's index follows its position.
    lib.Delete(0);
    ASSERT_EQ(lib.Count(), 2);
    EXPECT_EQ(lib.Items(0)->Name(), "stone");
    EXPECT_EQ(wood2->Index(), 1);
    EXPECT_EQ(lib.IndexOf("wood|#7"), -1);
    // With two items left, index 2 is one past the end; both it and -1 raise EListError.
    EXPECT_THROW(lib.Items(2), EListError);
    EXPECT_THROW(lib.Delete(-1), EListError);
}

TEST(MaterialLibrary, TextureWidthOffsetScaleAndLibraryReference)
{
    MaterialLibrary lib;
    LibMaterial* strip = lib.AddNew("strip");
    EXPECT_EQ(strip->GetMaterial().Texture.Width(), 0);
    // Width reads through to the picture, and is 0 while there is no picture.
    strip->GetMaterial().Texture.Picture = std::make_shared<scene::Image>(256, 32);
    EXPECT_EQ(strip->GetMaterial().Texture.Width(), 256);
    EXPECT_EQ(strip->TextureOffset(), TAffineVector(0, 0, 0));
    EXPECT_EQ(strip->TextureScale(), TAffineVector(1, 1, 1));

    // Texture-strip animation moves only x of offset and scale.
    TAffineVector offset = strip->TextureOffset();
    offset.x += 0.25f;
    strip->SetTextureOffset(offset);
    EXPECT_EQ(lib.FindByName("strip")->TextureOffset(), TAffineVector(0.25f, 0, 0));

    // A node's material stands for the library material it names.
    scene::Material own;
    own.Library = &lib;
    own.LibMaterialName = "strip";
    // ResolveLibMaterial looks the name up in the library it points at; an unknown name gives
    // nullptr.
    EXPECT_EQ(own.ResolveLibMaterial(), strip);
    own.LibMaterialName = "none";
    EXPECT_EQ(own.ResolveLibMaterial(), nullptr);
}

TEST(MaterialLibrary, TextureSearchPathFindsTheFirstDirectoryHoldingTheFile)
{
    namespace fs = std::filesystem;
    // A random suffix keeps runs from sharing one directory.
    const fs::path root = fs::temp_directory_path() / ("orvel_texpath_" + std::to_string(std::random_device{}()));
    fs::create_directories(root / "a");
    fs::create_directories(root / "b");
    for (const fs::path& f : {root / "a" / "both.bmp", root / "b" / "both.bmp", root / "b" / "onlyb.bmp"})
        std::ofstream(f) << "x";

    MaterialLibrary lib;
    // Entries are separated by ';'. The first directory does not exist but still counts among the
    // three entries.
    lib.SetTexturePaths((root / "missing").string() + ";" + (root / "a").string() + ";" + (root / "b").string());
    EXPECT_EQ(lib.TexturePathList().size(), 3u);

    const struct {
        std::string asked;
        std::string found;
    } cases[] = {
        {"both.bmp", (root / "a" / "both.bmp").string()},
        {"onlyb.bmp", (root / "b" / "onlyb.bmp").string()},
        {"nowhere.bmp", ""},
        {(root / "b" / "onlyb.bmp").string(), (root / "b" / "onlyb.bmp").string()}, // as given
        {"", ""},
    };
    // Directories are tried in list order, so both.bmp resolves to the copy in a. A full path that
    // exists comes back as given, and unknown or empty names give an empty string.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.asked);
        EXPECT_EQ(lib.LocateTextureFile(c.asked), c.found);
    }
    fs::remove_all(root);
}

TEST(Image, SizePixelsAndLimits)
{
    scene::Image img(3, 2, {1, 2, 3, 255});
    EXPECT_EQ(img.Width(), 3);
    EXPECT_EQ(img.Height(), 2);
    EXPECT_EQ(img.Pixels().size(), 6u);
    EXPECT_FALSE(img.HasTransparency());
    img.SetPixel(2, 1, {9, 9, 9, 0});
    EXPECT_EQ(img.Pixel(2, 1), (scene::RGBA8{9, 9, 9, 0}));
    // Pixel (2,1) in a 3-wide image is pixel 1*3+2 = 5, which starts at byte 20 at 4 bytes each;
    // alpha is the fourth byte, byte 23.
    EXPECT_EQ(img.Data()[(1 * 3 + 2) * 4 + 3], 0); // rows are packed, top row first
    EXPECT_TRUE(img.HasTransparency());
    EXPECT_THROW(img.Pixel(3, 0), std::out_of_range);
    // Negative sides and sides over kMaxSide are rejected when the image is constructed.
    EXPECT_THROW(scene::Image(-1, 4), std::invalid_argument);
    EXPECT_THROW(scene::Image(scene::Image::kMaxSide + 1, 1), std::invalid_argument);
    EXPECT_TRUE(scene::Image().Empty());
}
