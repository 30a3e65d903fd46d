/*
 * Builds meshes as lists of four-cornered quads. Retangulo cuts an axis-aligned rectangle into
 * hole-free strips, and Bloco, Sala and BlocoOrientado reduce every face to it. Each quad takes
 * the mesh's current osso as it is added. Minimo, Maximo and Baricentro measure the finished
 * quads, and Escrever hands them to a 3DS object through a frame change such as MundoParaNivel.
 */
#include "Geometria.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <set>
#include <tuple>

namespace mundo {

namespace {

const glm::vec3 kX{1, 0, 0}, kY{0, 1, 0}, kZ{0, 0, 1};

// The in-plane axes of a face: a to the right and b upwards as seen from the front
// (a x b = n); floors and ceilings run u along x.
void EixosFace(const glm::vec3& n, glm::vec3& a, glm::vec3& b)
{
    // Faces whose normal is mostly ±y are floors or ceilings; b is chosen so a × b still equals n,
    // e.g. n = +y gives a = x, b = -z, and x × -z = +y.
    if (std::abs(n.y) > 0.5f) {
        a = kX;
        b = n.y > 0 ? -kZ : kZ;
    } else {
        // For walls a = y × n: n = +z gives a = +x, and with b = y, a × b = +z.
        a = glm::cross(kY, n);
        b = kY;
    }
}

// Keeps only lado's component on axis eixo: lado = -(1,1,1), eixo 2 gives (0,0,-1).
glm::vec3 Normal(const glm::vec3& lado, int eixo)
{
    glm::vec3 n(0.0f);
    n[eixo] = lado[eixo];
    return n;
}

} // namespace

void Malha::Adicionar(const std::array<glm::vec3, 4>& p, const std::array<glm::vec2, 4>& uv,
                      const std::string& material)
{
    quads.push_back({p, uv, material, osso});
}

void Malha::Retangulo(const glm::vec3& min, const glm::vec3& max, const glm::vec3& normal, const std::string& material,
                      const Mapa& mapa, const std::vector<planta::Caixa>& furos)
{
    glm::vec3 a, b;
    const glm::vec3 n = glm::normalize(normal);
    EixosFace(n, a, b);
    // Plane offset along n; since a, b and n are orthonormal, ponto rebuilds each corner from (s,
    // t) and this d.
    const float d = glm::dot(min, n);
    auto faixa = [&](const glm::vec3& lo, const glm::vec3& hi, const glm::vec3& eixo) {
        const float u = glm::dot(lo, eixo), v = glm::dot(hi, eixo);
        return std::pair(std::min(u, v), std::max(u, v));
    };
    const auto [s0, s1] = faixa(min, max, a);
    const auto [t0, t1] = faixa(min, max, b);
    if (s1 - s0 < 1e-6f || t1 - t0 < 1e-6f)
        return;

    // Holes that cross this plane, as (s, t) rectangles.
    struct Furo2 {
        float s0, s1, t0, t1;
    };
    std::vector<Furo2> cortes;
    std::vector<float> ss{s0, s1}, ts{t0, t1};
    for (const planta::Caixa& f : furos) {
        const auto [n0, n1] = faixa(f.min, f.max, n);
        // A hole counts only when the plane lies within its extent along n, with 1e-4 of slack so
        // holes flush with the face still cut it.
        if (d < n0 - 1e-4f || d > n1 + 1e-4f)
            continue;
        const auto [fs0, fs1] = faixa(f.min, f.max, a);
        const auto [ft0, ft1] = faixa(f.min, f.max, b);
        // Clamping keeps the breakpoints inside the rectangle; a hole that only touches its edge
        // clamps to zero width and is dropped below.
        Furo2 c{std::clamp(fs0, s0, s1), std::clamp(fs1, s0, s1), std::clamp(ft0, t0, t1), std::clamp(ft1, t0, t1)};
        if (c.s1 - c.s0 < 1e-6f || c.t1 - c.t0 < 1e-6f)
            continue;
        cortes.push_back(c);
        ss.insert(ss.end(), {c.s0, c.s1});
        ts.insert(ts.end(), {c.t0, c.t1});
    }
    auto unicos = [](std::vector<float>& v) {
        std::sort(v.begin(), v.end());
        // Breakpoints closer than 1e-5 merge, so coincident hole edges make no sliver cells.
        v.erase(std::unique(v.begin(), v.end(), [](float x, float y) { return std::abs(x - y) < 1e-5f; }), v.end());
    };
    unicos(ss);
    unicos(ts);

    auto uv = [&](float s, float t) {
        // Tiling uses the absolute s and t, so faces on the same plane line their patterns up.
        if (mapa.escala > 0.0f)
            return glm::vec2(s / mapa.escala, t / mapa.escala);
        // With the default de (0,0) and ate (1,1), the bottom edge (ft = 0) gets v = 0 and the top
        // (ft = 1) gets v = 1.
        const float fs = (s - s0) / (s1 - s0), ft = (t - t0) / (t1 - t0);
        // Regions are given in the picture's frame (top left origin); files count v upwards.
        return glm::vec2(mapa.de.x + (mapa.ate.x - mapa.de.x) * fs,
                         1.0f - (mapa.ate.y + (mapa.de.y - mapa.ate.y) * ft));
    };
    auto ponto = [&](float s, float t) { return a * s + b * t + n * d; };
    // Example: s 0..4, t 0..3 and one hole s 1..2, t 1..2 give ss {0,1,2,4} and ts {0,1,2,3}. Rows
    // 0 and 2 each become one quad over s 0..4, and row 1 becomes two, s 0..1 and 2..4: four quads
    // in all.
    for (std::size_t j = 0; j + 1 < ts.size(); ++j) {
        // Cells of a row that no hole covers, merged into runs.
        std::size_t i = 0;
        while (i + 1 < ss.size()) {
            auto livre = [&](std::size_t k) {
                // Each cell is tested at its centre against the holes' open interiors, so a cell
                // that only touches a hole's edge stays.
                const float sc = (ss[k] + ss[k + 1]) / 2, tc = (ts[j] + ts[j + 1]) / 2;
                return std::none_of(cortes.begin(), cortes.end(),
                                    [&](const Furo2& c) { return sc > c.s0 && sc < c.s1 && tc > c.t0 && tc < c.t1; });
            };
            if (!livre(i)) {
                ++i;
                continue;
            }
            std::size_t fim = i + 1;
            while (fim + 1 < ss.size() && livre(fim))
                ++fim;
            const float sa = ss[i], sb = ss[fim], ta = ts[j], tb = ts[j + 1];
            // Corners run (sa,ta), (sb,ta), (sb,tb), (sa,tb): counter-clockwise seen from the
            // front, because a × b = n.
            Adicionar({ponto(sa, ta), ponto(sb, ta), ponto(sb, tb), ponto(sa, tb)},
                      {uv(sa, ta), uv(sb, ta), uv(sb, tb), uv(sa, tb)}, material);
            i = fim;
        }
    }
}

void Malha::Bloco(const planta::Caixa& c, const std::string& material, const Mapa& mapa, unsigned omitir)
{
    for (int eixo = 0; eixo < 3; ++eixo)
        for (int lado = 0; lado < 2; ++lado) {
            // Bit eixo*2+lado matches the Face enum: XMenos is bit 0, ZMais bit 5.
            if (omitir & (1u << (eixo * 2 + lado)))
                continue;
            glm::vec3 lo = c.min, hi = c.max;
            if (lado == 0)
                hi[eixo] = lo[eixo];
            else
                lo[eixo] = hi[eixo];
            Retangulo(lo, hi, Normal(lado == 0 ? -glm::vec3(1) : glm::vec3(1), eixo), material, mapa);
        }
}

void Malha::Sala(const planta::Caixa& c, const std::array<FaceSala, 6>& faces)
{
    for (int eixo = 0; eixo < 3; ++eixo)
        for (int lado = 0; lado < 2; ++lado) {
            const FaceSala& f = faces[static_cast<std::size_t>(eixo * 2 + lado)];
            if (f.omitir)
                continue;
            glm::vec3 lo = c.min, hi = c.max;
            if (lado == 0)
                hi[eixo] = lo[eixo];
            else
                lo[eixo] = hi[eixo];
            // The normal is flipped from Bloco's: the low wall faces +axis, into the room.
            Retangulo(lo, hi, Normal(lado == 0 ? glm::vec3(1) : -glm::vec3(1), eixo), f.material, f.mapa, f.furos);
        }
}

void Malha::BlocoOrientado(const glm::vec3& centro, const glm::mat3& eixos, const glm::vec3& meia,
                           const std::string& material, const Mapa& mapa)
{
    Malha local;
    // The box is built around the origin, so when escala tiles, its texture coordinates come from
    // the unturned box, not from its world position.
    local.Bloco({-meia, meia}, material, mapa);
    for (Quad q : local.quads) {
        for (glm::vec3& p : q.p)
            p = centro + eixos * p;
        // local's osso is 0, so each quad takes this mesh's bone here.
        q.osso = osso;
        quads.push_back(q);
    }
}

glm::vec3 Malha::Minimo() const
{
    // An empty mesh gives float max on every axis, and Maximo gives the lowest value.
    glm::vec3 m(std::numeric_limits<float>::max());
    for (const Quad& q : quads)
        for (const glm::vec3& p : q.p)
            m = glm::min(m, p);
    return m;
}

glm::vec3 Malha::Maximo() const
{
    glm::vec3 m(std::numeric_limits<float>::lowest());
    for (const Quad& q : quads)
        for (const glm::vec3& p : q.p)
            m = glm::max(m, p);
    return m;
}

glm::vec3 Malha::Baricentro() const
{
    // Rounding to 1e-4 lets corners that differ only by float noise share a key.
    auto r = [](float v) { return static_cast<long>(std::lround(v * 10000.0f)); };
    using Chave = std::tuple<std::string, long, long, long, long, long, long, long, long>;
    std::set<Chave> vistos;
    glm::dvec3 soma(0.0);
    for (const Quad& q : quads) {
        const glm::vec3 n = glm::normalize(glm::cross(q.p[1] - q.p[0], q.p[2] - q.p[0]));
        for (std::size_t i = 0; i < 4; ++i) {
            const Chave k{q.material, r(q.p[i].x), r(q.p[i].y),  r(q.p[i].z), r(n.x),
                          r(n.y),     r(n.z),      r(q.uv[i].x), r(q.uv[i].y)};
            // A corner shared by quads with the same material, normal and texture coordinate
            // counts once. The same point with another normal, as on a box's edge, counts again.
            if (vistos.insert(k).second)
                soma += glm::dvec3(q.p[i]);
        }
    }
    // The sum is kept in double; a mesh with no quads gives the origin.
    return vistos.empty() ? glm::vec3(0.0f) : glm::vec3(soma / static_cast<double>(vistos.size()));
}

void Malha::Escrever(mesh3ds::Object& obj, const glm::mat3& paraArquivo) const
{
    for (const Quad& q : quads) {
        std::uint16_t i[4];
        for (std::size_t k = 0; k < 4; ++k)
            i[k] = obj.AddVertex(paraArquivo * q.p[k], q.uv[k]);
        obj.AddQuad(i[0], i[1], i[2], i[3], q.material);
    }
}

// The matrix negates x and swaps y with z, so it is its own inverse: the same value maps world to
// file and file to world.
glm::mat3 MundoParaNivel()
{
    // Columns: where the world's x, y and z go in the file: x -> -x, y -> z, z -> y.
    return glm::mat3(glm::vec3(-1, 0, 0), glm::vec3(0, 0, 1), glm::vec3(0, 1, 0));
}

} // namespace mundo
