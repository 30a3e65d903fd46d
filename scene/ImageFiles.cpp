/*
 * Decodes picture files with stb_image into Image objects. The size is read from the header and
 * checked against Image::kMaxSide first. The pixels are then decoded as four channels and copied
 * into the image.
 */
#include "ImageFiles.h"

#include "FileBytes.h"
#include "Rtl.h"

#include <stb_image.h>

#include <cstring>
#include <limits>

namespace scene {

std::shared_ptr<Image> DecodeImage(std::span<const std::uint8_t> bytes, const std::string& fileName)
{
    // stb_image takes the buffer length as an int.
    if (bytes.size() > static_cast<std::size_t>(std::numeric_limits<int>::max()))
        throw EReadError("Imagem grande demais: " + fileName);
    const auto* data = reinterpret_cast<const stbi_uc*>(bytes.data());
    const int size = static_cast<int>(bytes.size());
    int w = 0, h = 0, channels = 0;
    // The size is checked before anything is decoded.
    if (!stbi_info_from_memory(data, size, &w, &h, &channels))
        throw EReadError(Format("Não foi possível ler a imagem %s: %s", fileName.c_str(), stbi_failure_reason()));
    if (w <= 0 || h <= 0 || w > Image::kMaxSide || h > Image::kMaxSide)
        throw EReadError(Format("A imagem %s tem %dx%d pixels; o máximo é %d de lado", fileName.c_str(), w, h,
                                Image::kMaxSide));
    // Asking for four channels makes stb_image output RGBA whatever the file stores, which matches
    // the packed RGBA8 layout the memcpy below relies on.
    stbi_uc* pixels = stbi_load_from_memory(data, size, &w, &h, &channels, 4);
    if (!pixels)
        throw EReadError(Format("Não foi possível ler a imagem %s: %s", fileName.c_str(), stbi_failure_reason()));
    auto image = std::make_shared<Image>(w, h);
    std::memcpy(image->Pixels().data(), pixels, static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
    // The stb buffer is freed once it has been copied, since the image keeps its own pixels.
    stbi_image_free(pixels);
    image->SetFileName(fileName);
    return image;
}

std::shared_ptr<Image> LoadImageFile(const std::string& fileName)
{
    const std::vector<std::uint8_t> bytes = ReadFileBytes(fileName);
    return DecodeImage(bytes, fileName);
}

} // namespace scene
