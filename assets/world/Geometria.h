// Meshes as lists of textured quads, built from axis-aligned rectangles with holes, blocks
// and rooms, then written as 3DS objects or SMD triangles.
#pragma once

#include "Planta.h"

#include <Mesh3ds.h>

#include <glm/mat3x3.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <array>
#include <string>
#include <vector>

namespace mundo {

struct Quad {
    std::array<glm::vec3, 4> p; // counter-clockwise seen from the front
    std::array<glm::vec2, 4> uv;
    std::string material;
    int osso = 0; // for skinned models
};

// Faces of an axis-aligned box, by their outward normal.
enum Face : unsigned { XMenos = 1, XMais = 2, YMenos = 4, YMais = 8, ZMenos = 16, ZMais = 32 };
inline constexpr unsigned kTodas = 63;

// How a face's texture is laid: tiled every `escala` units from the world's origin, or
// stretched once over the face (escala 0), or over a region of the picture (0..1 corners).
struct Mapa {
    float escala = 0.0f;
    glm::vec2 de{0.0f, 0.0f}, ate{1.0f, 1.0f};
};

class Malha {
public:
    std::vector<Quad> quads;
    int osso = 0; // bone given to the quads added from now on

    void Adicionar(const std::array<glm::vec3, 4>& p, const std::array<glm::vec2, 4>& uv, const std::string& material);
    // The rectangle spanned by min and max (flat along one axis), facing `normal` (an axis),
    // less the parts inside any of the holes (boxes in the same coordinates). Its texture's
    // u runs to the right and v upwards as seen from the front (for floors and ceilings, u
    // along x).
    void Retangulo(const glm::vec3& min, const glm::vec3& max, const glm::vec3& normal, const std::string& material,
                   const Mapa& mapa, const std::vector<planta::Caixa>& furos = {});
    // A box seen from outside, without the faces in `omitir`.
    void Bloco(const planta::Caixa& c, const std::string& material, const Mapa& mapa, unsigned omitir = 0);
    // A room seen from inside: each face's material, and holes per face.
    struct FaceSala {
        std::string material;
        Mapa mapa;
        std::vector<planta::Caixa> furos;
        bool omitir = false;
    };
    void Sala(const planta::Caixa& c, const std::array<FaceSala, 6>& faces); // order: Face bits 0..5
    // A box turned by the axes eixoX, eixoY, eixoZ (unit, right-handed), half sizes `meia`.
    void BlocoOrientado(const glm::vec3& centro, const glm::mat3& eixos, const glm::vec3& meia,
                        const std::string& material, const Mapa& mapa);

    glm::vec3 Minimo() const;
    glm::vec3 Maximo() const;
    // Where a reader that merges equal corners (position, normal, texture coordinate) per
    // material puts the mean of the vertices: the point a model is centred on when loaded.
    glm::vec3 Baricentro() const;

    // Appends the quads to a 3DS object, each point taken through `paraArquivo`.
    void Escrever(mesh3ds::Object& obj, const glm::mat3& paraArquivo = glm::mat3(1.0f)) const;
};

// World to the level file's frame: the level is placed as file (x, y, z) -> world (-x, z, y).
glm::mat3 MundoParaNivel();

} // namespace mundo
