// orvel-demo-modelos OUT_DIR: the models of the demonstration world: a machine hall as the
// level (z up, as levels are stored) and the movable parts and props (y up).
#include "Mesh3ds.h"

#include <cmath>
#include <cstdio>
#include <exception>
#include <string>

namespace {

using glm::vec3;

// Writes the model as file nome inside pasta, joined with a slash.
void Gravar(const mesh3ds::Model& m, const std::string& pasta, const char* nome)
{
    mesh3ds::WriteFile(m, pasta + "/" + nome);
}

// The hall is a 32 by 32 by 9 box around the origin with z up and the floor at z 0. Six pillars,
// each 1.2 square and full height, stand at x of -10 and 10 and y of -10, 2 and 12.
void Sala(const std::string& pasta)
{
    mesh3ds::Model m;
    m.AddMaterial("Concreto", {0.58f, 0.57f, 0.53f});
    m.AddMaterial("Piso", {0.30f, 0.33f, 0.36f});
    m.AddMaterial("Faixa", {0.90f, 0.72f, 0.10f});
    m.AddMaterial("Pilar", {0.42f, 0.45f, 0.50f});
    m.AddMaterial("Turbina", {0.20f, 0.42f, 0.40f});
    mesh3ds::Object& o = m.AddObject("Salao");
    o.AddBox({-16, -16, 0}, {16, 16, 9}, "Concreto", true);
    // Floor plates and the yellow walkway lines, a hair above the floor.
    o.AddTexturedQuad({vec3{-14, -14, 0.01f}, vec3{14, -14, 0.01f}, vec3{14, 14, 0.01f}, vec3{-14, 14, 0.01f}}, "Piso");
    // Two stripes 0.3 wide, centred on x -2.5 and 2.5, sit at z 0.02, one step above the plates at
    // 0.01, so the hall floor, plates and stripes never share a plane.
    for (float x : {-2.5f, 2.5f})
        o.AddTexturedQuad({vec3{x - 0.15f, -14, 0.02f}, vec3{x + 0.15f, -14, 0.02f}, vec3{x + 0.15f, 14, 0.02f},
                           vec3{x - 0.15f, 14, 0.02f}},
                          "Faixa");
    for (float x : {-10.0f, 10.0f})
        for (float y : {-10.0f, 2.0f, 12.0f})
            o.AddBox({x - 0.6f, y - 0.6f, 0}, {x + 0.6f, y + 0.6f, 9}, "Pilar");
    // Two turbine housings along the back wall.
    o.AddBox({-13, 10, 0}, {-7, 14, 3.5f}, "Turbina");
    o.AddBox({7, 10, 0}, {13, 14, 3.5f}, "Turbina");
    Gravar(m, pasta, "sala.3ds");
}

// A panel of width w, thickness t and height h: width along x, thickness along y, the
// hinge side along z, so that placed with its direction up it swings like a door.
void Painel(const std::string& pasta, const char* nome, const char* material, vec3 cor, float w, float t, float h)
{
    // The panel is centred on the origin. The handle is a box on the +y face, 0.2 tall around z 0,
    // spanning 15 to 25 percent of the width from the -x edge; for the door, with w 3, that is x
    // -1.05 to -0.75.
    mesh3ds::Model m;
    m.AddMaterial(material, cor);
    m.AddMaterial("Macaneta", {0.85f, 0.85f, 0.80f});
    mesh3ds::Object& o = m.AddObject(material);
    o.AddBox({-w / 2, -t / 2, -h / 2}, {w / 2, t / 2, h / 2}, material);
    o.AddBox({-w / 2 + 0.15f * w, t / 2, -0.1f}, {-w / 2 + 0.25f * w, t / 2 + 0.08f, 0.1f}, "Macaneta");
    Gravar(m, pasta, nome);
}

void Helice(const std::string& pasta)
{
    // Blades in the x-z plane around the y axis, the axis it turns about.
    mesh3ds::Model m;
    m.AddMaterial("Cubo", {0.25f, 0.25f, 0.28f});
    m.AddMaterial("Pa", {0.85f, 0.30f, 0.15f});
    mesh3ds::Object& o = m.AddObject("Helice");
    // The hub is 0.8 wide, with two crossed blades 6 long, one along x and one along z, both 0.16
    // thick in y.
    o.AddBox({-0.4f, -0.3f, -0.4f}, {0.4f, 0.3f, 0.4f}, "Cubo");
    o.AddBox({-3.0f, -0.08f, -0.3f}, {3.0f, 0.08f, 0.3f}, "Pa");
    o.AddBox({-0.3f, -0.08f, -3.0f}, {0.3f, 0.08f, 3.0f}, "Pa");
    Gravar(m, pasta, "helice.3ds");
}

// Single-box model whose material and object both take the material's name.
void Caixa(const std::string& pasta, const char* nome, const char* material, vec3 cor, vec3 min, vec3 max)
{
    mesh3ds::Model m;
    m.AddMaterial(material, cor);
    m.AddObject(material).AddBox(min, max, material);
    Gravar(m, pasta, nome);
}

void Console(const std::string& pasta)
{
    mesh3ds::Model m;
    m.AddMaterial("Gabinete", {0.36f, 0.40f, 0.42f});
    m.AddMaterial("Tela", {0.15f, 0.75f, 0.45f});
    m.AddMaterial("Alarme", {0.90f, 0.15f, 0.10f});
    mesh3ds::Object& o = m.AddObject("Console");
    // The cabinet rises from y 0 to 1.4. The screen quad lies at z 0.51, just in front of the 0.5
    // front face, and the alarm sits on top.
    o.AddBox({-1.2f, 0, -0.5f}, {1.2f, 1.4f, 0.5f}, "Gabinete");
    o.AddTexturedQuad({vec3{-0.9f, 0.55f, 0.51f}, vec3{0.9f, 0.55f, 0.51f}, vec3{0.9f, 1.25f, 0.51f},
                       vec3{-0.9f, 1.25f, 0.51f}},
                      "Tela");
    o.AddBox({0.95f, 1.4f, -0.1f}, {1.15f, 1.6f, 0.1f}, "Alarme");
    Gravar(m, pasta, "console.3ds");
}

void Tambor(const std::string& pasta)
{
    mesh3ds::Model m;
    m.AddMaterial("Tambor", {0.20f, 0.35f, 0.65f});
    mesh3ds::Object& o = m.AddObject("Tambor");
    // A 16-sided drum of radius 0.4 and height 1 with y up, built from the two cap centres plus a
    // bottom ring and a top ring of vertices.
    const int lados = 16;
    const float r = 0.4f, h = 1.0f;
    const auto centroBaixo = o.AddVertex({0, 0, 0});
    const auto centroTopo = o.AddVertex({0, h, 0});
    std::uint16_t baixo[lados], topo[lados];
    for (int i = 0; i < lados; ++i) {
        // The angle a steps by 2π/16, about 0.39 radians per side.
        const float a = 6.2831853f * static_cast<float>(i) / lados;
        baixo[i] = o.AddVertex({r * std::cos(a), 0, r * std::sin(a)});
        topo[i] = o.AddVertex({r * std::cos(a), h, r * std::sin(a)});
    }
    for (int i = 0; i < lados; ++i) {
        // j wraps to 0 so the last side closes the ring. The cap triangles list their corners in
        // opposite orders, top (centre, j, i) and bottom (centre, i, j), so the two caps face
        // opposite ways.
        const int j = (i + 1) % lados;
        o.AddQuad(baixo[i], topo[i], topo[j], baixo[j], "Tambor", 1);
        o.AddTriangle(centroTopo, topo[j], topo[i], "Tambor");
        o.AddTriangle(centroBaixo, baixo[i], baixo[j], "Tambor");
    }
    Gravar(m, pasta, "tambor.3ds");
}

} // namespace

int main(int argc, char** argv)
{
    // Exactly one argument, the output folder, is accepted; otherwise the usage line is printed
    // and the exit code is 2.
    if (argc != 2) {
        std::fprintf(stderr, "uso: orvel-demo-modelos PASTA\n");
        return 2;
    }
    const std::string pasta = argv[1];
    // The first exception ends the run with code 1, and models after it are not written.
    try {
        Sala(pasta);
        // The door is 3 wide, 0.2 thick and 4 high, and the hatch is 1.6 square.
        Painel(pasta, "porta.3ds", "Porta", {0.30f, 0.42f, 0.58f}, 3.0f, 0.2f, 4.0f);
        Painel(pasta, "escotilha.3ds", "Escotilha", {0.85f, 0.45f, 0.12f}, 1.6f, 0.12f, 1.6f);
        Helice(pasta);
        Caixa(pasta, "pasta.3ds", "Pasta", {0.95f, 0.82f, 0.40f}, {-0.4f, 0, -0.3f}, {0.4f, 0.12f, 0.3f});
        Caixa(pasta, "mesa.3ds", "Mesa", {0.45f, 0.30f, 0.18f}, {-1.0f, 0, -0.6f}, {1.0f, 0.9f, 0.6f});
        Console(pasta);
        Tambor(pasta);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "orvel-demo-modelos: %s\n", e.what());
        return 1;
    }
    return 0;
}
