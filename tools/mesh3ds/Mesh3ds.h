// Writes 3D Studio (.3ds) files from a description held in memory: named objects with
// their vertices, triangles tagged with material names and texture coordinates, and
// materials with a diffuse colour and a texture file.
//
//     mesh3ds::Model model;
//     model.AddMaterial("Floor", {0.6f, 0.6f, 0.6f}, "floor.jpg");
//     model.AddObject("Room").AddBox({-5, -5, 0}, {5, 5, 3}, "Floor");
//     mesh3ds::WriteFile(model, "room.3ds");
//
// Coordinates are written as given: 3DS keeps vertices in world coordinates, and an
// object's local matrix only records its own frame (axes and origin) beside them.
#pragma once

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace mesh3ds {

struct Material {
    std::string Name;
    glm::vec3 Diffuse{0.8f, 0.8f, 0.8f}; // 0..1 per channel, stored as bytes
    std::string TextureFile;             // empty: no texture map
};

struct Face {
    std::array<std::uint16_t, 3> Indices{};
    std::string Material;            // empty: the face has no material
    std::uint32_t SmoothingGroups = 0; // bit set; 0 leaves the face flat
};

// An object's frame in world coordinates.
struct LocalMatrix {
    glm::vec3 XAxis{1.0f, 0.0f, 0.0f};
    glm::vec3 YAxis{0.0f, 1.0f, 0.0f};
    glm::vec3 ZAxis{0.0f, 0.0f, 1.0f};
    glm::vec3 Origin{0.0f, 0.0f, 0.0f};
};

class Object {
public:
    std::string Name;
    std::vector<glm::vec3> Vertices;  // world coordinates
    std::vector<glm::vec2> TexCoords; // empty, or one per vertex
    std::vector<Face> Faces;
    std::optional<LocalMatrix> Matrix; // no local matrix chunk when absent

    explicit Object(std::string name = {}) : Name(std::move(name)) {}

    // The new vertex's index. Once any vertex has texture coordinates, all must have.
    std::uint16_t AddVertex(const glm::vec3& position);
    std::uint16_t AddVertex(const glm::vec3& position, const glm::vec2& texCoord);
    Object& AddTriangle(std::uint16_t a, std::uint16_t b, std::uint16_t c, const std::string& material = {},
                        std::uint32_t smoothingGroups = 0);
    // Two triangles (a, b, c) and (a, c, d): a convex quad given counter-clockwise.
    Object& AddQuad(std::uint16_t a, std::uint16_t b, std::uint16_t c, std::uint16_t d,
                    const std::string& material = {}, std::uint32_t smoothingGroups = 0);
    // Four new vertices with texture coordinates (0,0) (1,0) (1,1) (0,1) and a quad.
    Object& AddTexturedQuad(const std::array<glm::vec3, 4>& corners, const std::string& material = {});
    // An axis-aligned box of six textured quads facing outwards (inwards when inside is
    // set, as for a room seen from within).
    Object& AddBox(const glm::vec3& min, const glm::vec3& max, const std::string& material = {},
                   bool inside = false);
};

class Model {
public:
    std::vector<Material> Materials;
    std::vector<Object> Objects;

    Material& AddMaterial(std::string name, const glm::vec3& diffuse = {0.8f, 0.8f, 0.8f},
                          std::string textureFile = {});
    // The reference stays valid until the next object is added.
    Object& AddObject(std::string name);
};

// The bytes of a .3ds file. Raises std::invalid_argument when the model cannot be written
// as 3DS: more than 65535 vertices or faces in an object, an index past the vertices,
// texture coordinates not one per vertex, or a name containing a zero byte.
std::vector<std::uint8_t> Write(const Model& model);
// Raises std::runtime_error naming the file when it cannot be written.
void WriteFile(const Model& model, const std::string& fileName);

} // namespace mesh3ds
