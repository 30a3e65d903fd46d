/*
 * Builds the game world's geometry as Malha meshes: the three level pieces returned by Nivel, the
 * props (doors, lid, fan, table, folder, crate) and the boxy technician with its skeleton and two
 * animations. Level pieces are rooms lined by Sala, each face given a material and mapping, with
 * holes cut where rooms meet and sides left open where a neighbour supplies the surface. Extra
 * parts come from Bloco boxes and hand-laid quads. Smd writes the technician's skeleton, animation
 * frames and optionally its triangles as one text block, and the animation functions supply one
 * vec3 per bone per frame.
 */
#include "Estacao.h"

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include <cmath>
#include <cstdio>

namespace mundo {

using planta::Caixa;

// Built once on first call; each entry gives a material name as the meshes here use it, its
// picture file and three floats.
const std::vector<MaterialMundo>& Materiais()
{
    static const std::vector<MaterialMundo> lista{
        {"Piso", "piso.jpg", {0.9f, 0.9f, 0.9f}},       {"Grade", "grade.tga", {0.9f, 0.9f, 0.9f}},
        {"Parede", "parede.tga", {0.9f, 0.9f, 0.92f}},  {"Concreto", "concreto.jpg", {0.85f, 0.85f, 0.85f}},
        {"Faixa", "faixa.tga", {0.95f, 0.95f, 0.95f}},  {"Teto", "teto.tga", {0.9f, 0.9f, 0.9f}},
        {"Tela", "tela.tga", {1.0f, 1.0f, 1.0f}},       {"Porta", "porta.tga", {0.9f, 0.9f, 0.9f}},
        {"Externa", "externa.tga", {0.9f, 0.9f, 0.9f}}, {"Armario", "armario.tga", {0.9f, 0.9f, 0.9f}},
        {"Tampa", "tampa.tga", {0.9f, 0.9f, 0.9f}},     {"Metal", "helice.tga", {0.85f, 0.85f, 0.88f}},
        {"Mesa", "mesa.bmp", {0.9f, 0.9f, 0.9f}},       {"Pasta", "pasta.bmp", {1.0f, 1.0f, 1.0f}},
        {"Caixote", "caixote.tga", {0.9f, 0.9f, 0.9f}}, {"Tecnico", "tecnico.tga", {1.0f, 1.0f, 1.0f}},
    };
    return lista;
}

namespace {

const glm::vec3 kX{1, 0, 0}, kY{0, 1, 0}, kZ{0, 0, 1};

// A built face with its material, a Mapa from escala and boxes cut out of it as openings; Aberta's
// true in the last field leaves a side open instead.
Malha::FaceSala F(const std::string& material, float escala, std::vector<Caixa> furos = {})
{
    return {material, Mapa{escala}, std::move(furos), false};
}

Malha::FaceSala Aberta() { return {{}, {}, {}, true}; }

// One face of an outward box, the rest left to the caller.
void FaceBloco(Malha& m, const Caixa& c, Face face, const std::string& material, const Mapa& mapa)
{
    // The face's lowest set bit picks the axis (bit / 2) and side (bit % 2, 0 the low side): bit
    // 3, say, gives y and the high side, so lo.y is raised to hi.y and the normal is +y. The
    // flattened box goes to Retangulo with that outward normal.
    const int bit = __builtin_ctz(face);
    const int eixo = bit / 2, lado = bit % 2;
    glm::vec3 lo = c.min, hi = c.max, n(0.0f);
    if (lado == 0) {
        hi[eixo] = lo[eixo];
        n[eixo] = -1;
    } else {
        lo[eixo] = hi[eixo];
        n[eixo] = 1;
    }
    m.Retangulo(lo, hi, n, material, mapa);
}

Malha Saguao()
{
    using namespace planta;
    Malha m;
    std::vector<Caixa> nichos;
    // One niche per locker beyond the hall's +x wall, kArmarioFundo deep and kArmarioVao wide
    // around ArmarioZ(i); the same boxes are cut from that wall and lined as niches below.
    for (int i = 0; i < kArmarios; ++i) {
        const float z = ArmarioZ(i);
        nichos.push_back({{kSaguao.max.x, kArmarioBase, z - kArmarioVao / 2},
                          {kSaguao.max.x + kArmarioFundo, kArmarioTopo, z + kArmarioVao / 2}});
    }
    // A zero-depth box on the hall's +z wall, as wide and tall as the corridor, cuts its doorway.
    const Caixa passagemCorredor{{kCorredor.min.x, 0, kSaguao.max.z},
                                 {kCorredor.max.x, kCorredor.max.y, kSaguao.max.z}};
    // Faces go -x, +x, floor, ceiling, -z, +z, as the holes show: the niches at max x fill the
    // second entry and the corridor passage at max z the sixth.
    m.Sala(kSaguao,
           {F("Parede", 4),                         // east wall, behind the platform
            F("Parede", 4, nichos),                 // west wall, the lockers
            F("Piso", 4, {kPoco1, kPoco2}),         // floor
            F("Teto", 4, {kClaraboia}),             // ceiling
            F("Concreto", 4, {kPortal}),            // south wall, the main door
            F("Concreto", 4, {passagemCorredor})}); // north wall, the corridor
    // Skylight shaft, open below to the hall and above to the sky, with the fan's mount.
    m.Sala(kClaraboia, {F("Parede", 3), F("Parede", 3), Aberta(), Aberta(), F("Parede", 3), F("Parede", 3)});
    // A beam 0.3 thick across the shaft 0.75 above the fan, and a rod rising to it from 0.45
    // above; the masked faces are the beam's ends at the shaft walls and the rod's ends at beam
    // and mount.
    const float yViga = kHelice.y + 0.75f;
    m.Bloco({{kClaraboia.min.x, yViga, kHelice.z - 0.15f}, {kClaraboia.max.x, yViga + 0.3f, kHelice.z + 0.15f}},
            "Metal", Mapa{1}, XMenos | XMais);
    m.Bloco({{kHelice.x - 0.1f, kHelice.y + 0.45f, kHelice.z - 0.1f}, {kHelice.x + 0.1f, yViga, kHelice.z + 0.1f}},
            "Metal", Mapa{1}, YMenos | YMais);
    // Ceiling beams across the hall, clear of the skylight.
    for (float z : {3.0f, 15.0f})
        m.Bloco({{kSaguao.min.x, kSaguao.max.y - 0.6f, z - 0.3f}, {kSaguao.max.x, kSaguao.max.y, z + 0.3f}}, "Metal",
                Mapa{1.5f}, XMenos | XMais | YMais);

    // The main door's doorway through the south wall and the airlock behind it.
    m.Sala(kPortal, {F("Faixa", 1), F("Faixa", 1), F("Piso", 4), F("Parede", 2), Aberta(), Aberta()});
    // The doorway's z ends are open, one into the hall and one into the airlock, whose +z wall
    // carries the same kPortal hole.
    m.Sala(kEclusa,
           {F("Concreto", 4), F("Concreto", 4), F("Piso", 4), F("Teto", 4), F("Concreto", 4),
            F("Concreto", 4, {kPortal})});
    // The outside view is a 3.6 by 3.8 picture set 0.01 in front of the airlock's -z wall, facing
    // +z into it, so it does not fight with the concrete behind.
    m.Retangulo({-1.8f, 0.0f, kEclusa.min.z + 0.01f}, {1.8f, 3.8f, kEclusa.min.z + 0.01f}, kZ, "Externa", Mapa{});

    // The platform: grating on top, warning stripes on the edge that faces the hall.
    FaceBloco(m, kPlataforma, YMais, "Grade", Mapa{2});
    FaceBloco(m, kPlataforma, XMais, "Faixa", Mapa{1.4f});
    FaceBloco(m, kPlataforma, ZMenos, "Parede", Mapa{2});
    FaceBloco(m, kPlataforma, ZMais, "Parede", Mapa{2});

    // The lockers' niches, each with a shelf.
    for (const Caixa& n : nichos) {
        // Each niche is the same box as its wall hole, open on its -x side toward the hall.
        m.Sala(
            n,
            {Aberta(), F("Parede", 1.5f), F("Parede", 1.5f), F("Parede", 1.5f), F("Parede", 1.5f), F("Parede", 1.5f)});
        // A shelf 2.0 up and 0.05 thick, from just inside the opening to the back; its faces
        // against the back and side walls are masked.
        m.Bloco({{n.min.x + 0.05f, 2.0f, n.min.z}, {n.max.x, 2.05f, n.max.z}}, "Metal", Mapa{1},
                XMais | ZMenos | ZMais);
    }
    // The service pits under the hatches.
    for (const Caixa& p : {kPoco1, kPoco2})
        m.Sala(p, {F("Concreto", 2), F("Concreto", 2), F("Grade", 2), Aberta(), F("Concreto", 2), F("Concreto", 2)});
    return m;
}

Malha CorredorEscada()
{
    using namespace planta;
    Malha m;
    // The corridor is open at both z ends, into the hall and on into the stair well.
    m.Sala(kCorredor, {F("Parede", 4), F("Parede", 4), F("Grade", 2), F("Teto", 4), Aberta(), Aberta()});
    // A duct along the corridor's ceiling.
    m.Bloco({{kCorredor.min.x + 0.1f, kCorredor.max.y - 0.65f, kCorredor.min.z},
             {kCorredor.min.x + 0.8f, kCorredor.max.y - 0.05f, kCorredor.max.z}},
            "Metal", Mapa{1}, XMenos);

    // The stair's well, open to the corridor below its ceiling and to the control room.
    const float zTopo = kEscadaZ + kPisada * static_cast<float>(kDegraus - 1);
    const Caixa poco{{kCorredor.min.x, 0, kEscadaZ}, {kCorredor.max.x, kTetoEscada, zTopo}};
    // A zero-depth box across the corridor at the stair's start, cut from the well's -z wall,
    // joins corridor and well; the well's floor and its +z side, toward the control room, are
    // open.
    const Caixa passagem{{kCorredor.min.x, 0, kEscadaZ}, {kCorredor.max.x, kCorredor.max.y, kEscadaZ}};
    m.Sala(poco, {F("Parede", 4), F("Parede", 4), Aberta(), F("Teto", 4), F("Parede", 4, {passagem}), Aberta()});
    for (int k = 1; k <= kDegraus; ++k) {
        // Step k's riser rises from kEspelho·(k − 1) to kEspelho·k at z, facing -z back down the
        // corridor, with its tread on top out to z + kPisada; the last step has only a riser,
        // reaching kEspelho·kDegraus at zTopo.
        const float z = kEscadaZ + kPisada * static_cast<float>(k - 1);
        const float y0 = kEspelho * static_cast<float>(k - 1), y1 = kEspelho * static_cast<float>(k);
        m.Retangulo({kCorredor.min.x, y0, z}, {kCorredor.max.x, y1, z}, -kZ, "Faixa", Mapa{1});
        if (k < kDegraus)
            m.Retangulo({kCorredor.min.x, y1, z}, {kCorredor.max.x, y1, z + kPisada}, kY, "Grade", Mapa{2});
    }
    return m;
}

Malha SalaControle()
{
    using namespace planta;
    Malha m;
    const Caixa &s = kSalaControle, &j = kJanela, &c = kConsoles;
    // A zero-depth box across the corridor's width on the room's -z wall, up to the well's ceiling
    // height, opens the room onto the stair.
    const Caixa escada{{kCorredor.min.x, s.min.y, s.min.z}, {kCorredor.max.x, kTetoEscada, s.min.z}};
    m.Sala(s,
           {F("Parede", 4), F("Parede", 4), F("Piso", 4), F("Teto", 4), F("Parede", 4, {escada}), F("Parede", 4, {j})});
    // The window's reveal and mullions; beyond it only the sky.
    const Caixa vao{j.min, {j.max.x, j.max.y, j.max.z + 0.4f}};
    m.Sala(vao, {F("Parede", 2), F("Parede", 2), F("Faixa", 1), F("Parede", 2), Aberta(), Aberta()});
    // Two mullions at x ±2, 0.16 wide and set 0.1 to 0.3 into the reveal; their ends at its top
    // and sill are masked.
    for (float x : {-2.0f, 2.0f})
        m.Bloco({{x - 0.08f, j.min.y, j.max.z + 0.1f}, {x + 0.08f, j.max.y, j.max.z + 0.3f}}, "Metal", Mapa{1},
                YMenos | YMais);

    // The consoles under the window: a sloping desk of screens.
    const glm::vec3 a{c.min.x, c.max.y, c.min.z}, b{c.max.x, c.max.y, c.min.z};
    const glm::vec3 d{c.max.x, kConsoleFundoAltura, c.max.z}, e{c.min.x, kConsoleFundoAltura, c.max.z};
    // u runs from 0 to telas, so the screen picture repeats every 3 units of width: a desk 6 wide
    // shows two.
    const float telas = (c.max.x - c.min.x) / 3.0f;
    // Seen from the room the console's right is -x: the screens' u runs that way.
    m.Adicionar({b, a, e, d}, {glm::vec2(0, 0), glm::vec2(telas, 0), glm::vec2(telas, 1), glm::vec2(0, 1)}, "Tela");
    m.Retangulo({c.min.x, c.min.y, c.min.z}, {c.max.x, c.max.y, c.min.z}, -kZ, "Parede", Mapa{2});
    for (float x : {c.min.x, c.max.x}) {
        const glm::vec3 p0{x, c.min.y, c.min.z}, p1{x, c.min.y, c.max.z}, p2{x, kConsoleFundoAltura, c.max.z},
            p3{x, c.max.y, c.min.z};
        // Each side panel is the sloped profile's four corners, bottom front, bottom back, top
        // back, top front, mapped by z and y at one repeat per 2 units.
        auto uv = [](const glm::vec3& p) { return glm::vec2(p.z / 2, p.y / 2); };
        if (x > 0) // wound to face outwards, +x here and -x at the other end
            m.Adicionar({p1, p0, p3, p2}, {uv(p1), uv(p0), uv(p3), uv(p2)}, "Parede");
        else
            m.Adicionar({p0, p1, p2, p3}, {uv(p0), uv(p1), uv(p2), uv(p3)}, "Parede");
    }
    return m;
}

} // namespace

std::vector<std::pair<std::string, Malha>> Nivel()
{
    // The level's three named pieces.
    return {{"Saguao", Saguao()}, {"Corredor", CorredorEscada()}, {"Controle", SalaControle()}};
}

namespace {

// A thin box on a leaf's face, by its centre.
Caixa Peca(const glm::vec3& centro, const glm::vec3& meia) { return {centro - meia, centro + meia}; }

// A leaf centred on the origin: width along x, thickness along y, height along z. Each broad face
// carries the whole picture once, its u running toward the viewer's right, so it reads unmirrored
// from either side; the four narrow edges take borda.
Malha Folha(float largura, float espessura, float altura, const std::string& material, const std::string& borda)
{
    Malha m;
    const Caixa c{{-largura / 2, -espessura / 2, -altura / 2}, {largura / 2, espessura / 2, altura / 2}};
    // The faces are stretched over the picture, seen upright with the leaf standing (its z up):
    // the broad faces are laid by hand, as Retangulo would read y as up.
    const float x0 = c.min.x, x1 = c.max.x, y0 = c.min.y, y1 = c.max.y, z0 = c.min.z, z1 = c.max.z;
    m.Adicionar({glm::vec3{x1, y1, z0}, {x0, y1, z0}, {x0, y1, z1}, {x1, y1, z1}},
                {glm::vec2(0, 0), glm::vec2(1, 0), glm::vec2(1, 1), glm::vec2(0, 1)}, material); // +y
    m.Adicionar({glm::vec3{x0, y0, z0}, {x1, y0, z0}, {x1, y0, z1}, {x0, y0, z1}},
                {glm::vec2(0, 0), glm::vec2(1, 0), glm::vec2(1, 1), glm::vec2(0, 1)}, material); // -y
    FaceBloco(m, c, XMenos, borda, Mapa{0.5f});
    FaceBloco(m, c, XMais, borda, Mapa{0.5f});
    FaceBloco(m, c, ZMenos, borda, Mapa{0.5f});
    FaceBloco(m, c, ZMais, borda, Mapa{0.5f});
    return m;
}

} // namespace

Malha ModeloPortaPrincipal()
{
    Malha m = Folha(3.16f, 0.12f, 3.96f, "Porta", "Metal");
    // Handles on both faces near the free edge (-x), hinge plates near the hinge (+x): four
    // parts of one size whose centres add up to zero.
    const glm::vec3 meia{0.06f, 0.05f, 0.12f};
    // Each part's centre is 0.11 off the leaf's middle, half the 0.12 thickness plus the part's
    // 0.05 half-depth, so it sits on the surface.
    m.Bloco(Peca({-1.4f, 0.11f, -0.4f}, meia), "Metal", Mapa{0.25f});
    m.Bloco(Peca({-1.4f, -0.11f, -0.4f}, meia), "Metal", Mapa{0.25f});
    m.Bloco(Peca({1.4f, 0.11f, 1.4f}, meia), "Metal", Mapa{0.25f});
    m.Bloco(Peca({1.4f, -0.11f, -0.6f}, meia), "Metal", Mapa{0.25f});
    return m;
}

Malha ModeloPortaArmario()
{
    Malha m = Folha(1.3f, 0.08f, 2.7f, "Armario", "Metal");
    const glm::vec3 meia{0.03f, 0.03f, 0.1f};
    // Parts sit 0.07 out, the leaf's 0.04 half thickness plus their 0.03, so they touch the
    // surface.
    m.Bloco(Peca({0.5f, 0.07f, -0.3f}, meia), "Metal", Mapa{0.25f});
    m.Bloco(Peca({0.5f, -0.07f, -0.3f}, meia), "Metal", Mapa{0.25f});
    m.Bloco(Peca({-0.5f, 0.07f, 0.9f}, meia), "Metal", Mapa{0.25f});
    m.Bloco(Peca({-0.5f, -0.07f, -0.3f}, meia), "Metal", Mapa{0.25f});
    return m;
}

Malha ModeloTampa()
{
    Malha m;
    // A 2.36 by 2.96 lid 0.1 thick: the picture on top, metal below, stripes round the edge.
    const Caixa c{{-1.18f, -0.05f, -1.48f}, {1.18f, 0.05f, 1.48f}};
    FaceBloco(m, c, YMais, "Tampa", Mapa{});
    FaceBloco(m, c, YMenos, "Metal", Mapa{1});
    for (Face f : {XMenos, XMais, ZMenos, ZMais})
        FaceBloco(m, c, f, "Faixa", Mapa{0.5f});
    return m;
}

Malha ModeloHelice()
{
    Malha m;
    // Hub 0.6 across from y −0.2 to 0.2 at the origin, with the motor box on top from 0.2 to 0.6.
    m.Bloco({{-0.3f, -0.2f, -0.3f}, {0.3f, 0.2f, 0.3f}}, "Metal", Mapa{0.5f});
    m.Bloco({{-0.35f, 0.2f, -0.35f}, {0.35f, 0.6f, 0.35f}}, "Parede", Mapa{0.7f}); // the motor
    for (int i = 0; i < 4; ++i) {
        const float a = glm::radians(90.0f * static_cast<float>(i));
        // Blades point along +x, +z, −x and −z in turn.
        const glm::vec3 ao_longo{std::cos(a), 0.0f, std::sin(a)};
        // Each blade pitched 15 degrees about its own length.
        const float p = glm::radians(15.0f);
        // largura is the level direction across the blade; tilting it 15 degrees toward +y gives
        // l, the blade's width axis, and n, square to both, its thin axis. For the blade along +x,
        // largura is (0, 0, −1) and l about (0, 0.26, −0.97).
        const glm::vec3 largura = glm::normalize(glm::cross(kY, ao_longo));
        const glm::vec3 l = largura * std::cos(p) + kY * std::sin(p);
        const glm::vec3 n = glm::cross(ao_longo, l);
        const float comprimento = planta::kRaioHelice - 0.3f;
        // The centre at 0.3 plus half the length makes the blade span from the hub's edge at 0.3
        // out to kRaioHelice; the half sizes, half the length, 0.025 and 0.28, follow the columns
        // along, n and l.
        m.BlocoOrientado(ao_longo * (0.3f + comprimento / 2), glm::mat3(ao_longo, n, l),
                         {comprimento / 2, 0.025f, 0.28f}, "Metal", Mapa{0.5f});
    }
    return m;
}

Malha ModeloMesa()
{
    Malha m;
    // Built from kMesa's size alone: centred on x and z, feet at y 0.
    const glm::vec3 t = planta::kMesa.max - planta::kMesa.min; // width, height, depth
    const float x = t.x / 2, z = t.z / 2, tampo = 0.06f;
    // The top slab's upper face takes the table picture; its other five faces are metal.
    FaceBloco(m, {{-x, t.y - tampo, -z}, {x, t.y, z}}, YMais, "Mesa", Mapa{});
    for (Face f : {YMenos, XMenos, XMais, ZMenos, ZMais})
        FaceBloco(m, {{-x, t.y - tampo, -z}, {x, t.y, z}}, f, "Metal", Mapa{0.5f});
    // Four legs 0.1 square, 0.1 in from each corner, rising to the slab's underside, where their
    // tops are masked.
    for (float px : {-x + 0.1f, x - 0.1f})
        for (float pz : {-z + 0.1f, z - 0.1f})
            m.Bloco({{px - 0.05f, 0.0f, pz - 0.05f}, {px + 0.05f, t.y - tampo, pz + 0.05f}}, "Metal", Mapa{0.5f},
                    YMais);
    // A drawer cabinet under one end and a modesty panel at the back.
    m.Bloco({{x - 0.75f, 0.05f, -z + 0.15f}, {x - 0.15f, t.y - tampo, z - 0.15f}}, "Parede", Mapa{1.0f}, YMais);
    // The back panel stops at the cabinet's inner side, x − 0.75, and starts 0.35 above the floor.
    m.Bloco({{-x + 0.15f, 0.35f, z - 0.12f}, {x - 0.75f, t.y - tampo, z - 0.08f}}, "Parede", Mapa{1.0f}, YMais);
    return m;
}

Malha ModeloPasta()
{
    Malha m;
    // A folder 0.6 by 0.8 and 0.05 thick; the top takes the whole picture, the underside and edges
    // only the region from (0, 0) to (0.35, 0.07).
    const Caixa c{{-0.3f, -0.025f, -0.4f}, {0.3f, 0.025f, 0.4f}};
    FaceBloco(m, c, YMais, "Pasta", Mapa{});
    FaceBloco(m, c, YMenos, "Pasta", Mapa{0.0f, {0.0f, 0.0f}, {0.35f, 0.07f}});
    for (Face f : {XMenos, XMais, ZMenos, ZMais})
        FaceBloco(m, c, f, "Pasta", Mapa{0.0f, {0.0f, 0.0f}, {0.35f, 0.07f}});
    return m;
}

Malha ModeloCaixote()
{
    Malha m;
    m.Bloco({glm::vec3(-0.6f), glm::vec3(0.6f)}, "Caixote", Mapa{});
    return m;
}

// --- The technician

namespace {

// Bone indices in the order of EsqueletoTecnico's list, so each value also serves as a parent
// index and a pose index.
enum OssoTecnico { Pelve, Tronco, Cabeca, BracoE, BracoD, PernaE, PernaD };

// Regions of tecnico.tga (fractions, top left origin).
const Mapa kRoupa{0, {0.0f, 0.0f}, {0.5f, 0.5f}};
// The face takes the top quarter of the right half and the helmet the quarter below it; boots and
// gloves share the next row of the right half.
const Mapa kRosto{0, {0.5f, 0.0f}, {1.0f, 0.25f}};
const Mapa kCapacete{0, {0.5f, 0.25f}, {1.0f, 0.5f}};
const Mapa kCalca{0, {0.0f, 0.5f}, {0.5f, 1.0f}};
const Mapa kBota{0, {0.5f, 0.5f}, {0.75f, 0.75f}};
const Mapa kLuva{0, {0.75f, 0.5f}, {1.0f, 0.75f}};

// A box drawn in the technician's z-up frame, faces stretched over one region of the skin.
void Parte(Malha& m, int osso, const Caixa& c, const Mapa& mapa, const Mapa* frente = nullptr)
{
    // The bone is set on m as well as on the piece built below.
    m.osso = osso;
    // Retangulo reads y as up; the technician stands along z, so build it lying down (its z
    // as y) and stand it up: (x, y, z) -> (x, -z, y).
    const Caixa deitada{{c.min.x, c.min.z, -c.max.y}, {c.max.x, c.max.z, -c.min.y}};
    Malha parte;
    parte.osso = osso;
    for (Face f : {XMenos, XMais, YMenos, YMais, ZMenos, ZMais})
        FaceBloco(parte, deitada, f, "Tecnico", (f == ZMenos && frente) ? *frente : mapa);
    // Each quad is turned on a copy, then appended to m.
    for (Quad q : parte.quads) {
        for (glm::vec3& p : q.p)
            p = {p.x, -p.z, p.y};
        m.quads.push_back(q);
    }
}

} // namespace

Malha ModeloTecnico()
{
    Malha m;
    // Parts stack up the body: pelvis 0.88 to 1.05, trunk to 1.52, neck, helmet with the face on
    // its front, a wider top to 1.92, arms at x ±0.25 to 0.37 with gloves below 0.98, legs to 0.9
    // on boots whose 0.16 reach marks +y as the front.
    Parte(m, Pelve, {{-0.2f, -0.12f, 0.88f}, {0.2f, 0.12f, 1.05f}}, kRoupa);
    Parte(m, Tronco, {{-0.24f, -0.14f, 1.05f}, {0.24f, 0.14f, 1.52f}}, kRoupa);
    Parte(m, Cabeca, {{-0.06f, -0.06f, 1.52f}, {0.06f, 0.06f, 1.6f}}, kRosto);
    Parte(m, Cabeca, {{-0.12f, -0.13f, 1.6f}, {0.12f, 0.13f, 1.84f}}, kCapacete, &kRosto);
    Parte(m, Cabeca, {{-0.14f, -0.16f, 1.8f}, {0.14f, 0.15f, 1.92f}}, kCapacete);
    Parte(m, BracoE, {{0.25f, -0.07f, 0.98f}, {0.37f, 0.07f, 1.5f}}, kRoupa);
    Parte(m, BracoE, {{0.26f, -0.06f, 0.86f}, {0.36f, 0.06f, 0.98f}}, kLuva);
    Parte(m, BracoD, {{-0.37f, -0.07f, 0.98f}, {-0.25f, 0.07f, 1.5f}}, kRoupa);
    Parte(m, BracoD, {{-0.36f, -0.06f, 0.86f}, {-0.26f, 0.06f, 0.98f}}, kLuva);
    Parte(m, PernaE, {{0.03f, -0.09f, 0.1f}, {0.19f, 0.09f, 0.9f}}, kCalca);
    Parte(m, PernaE, {{0.02f, -0.1f, 0.0f}, {0.2f, 0.16f, 0.1f}}, kBota);
    Parte(m, PernaD, {{-0.19f, -0.09f, 0.1f}, {-0.03f, 0.09f, 0.9f}}, kCalca);
    Parte(m, PernaD, {{-0.2f, -0.1f, 0.0f}, {-0.02f, 0.16f, 0.1f}}, kBota);
    return m;
}

const std::vector<Osso>& EsqueletoTecnico()
{
    // Each position is an offset from the parent's, −1 marking the root: the trunk joint comes to
    // 0.95 + 0.1 = 1.05, where the trunk box starts; the arms to 1.47 at x ±0.31, their boxes'
    // middle; the legs to 0.90, their top.
    static const std::vector<Osso> ossos{
        {"pelve", -1, {0.0f, 0.0f, 0.95f}},         {"tronco", Pelve, {0.0f, 0.0f, 0.1f}},
        {"cabeca", Tronco, {0.0f, 0.0f, 0.5f}},     {"braco_e", Tronco, {0.31f, 0.0f, 0.42f}},
        {"braco_d", Tronco, {-0.31f, 0.0f, 0.42f}}, {"perna_e", Pelve, {0.11f, 0.0f, -0.05f}},
        {"perna_d", Pelve, {-0.11f, 0.0f, -0.05f}},
    };
    return ossos;
}

// Writes a text model: the node list with each bone's index, quoted name and parent; a skeleton
// section with one time block per frame, each bone's rest position followed by that frame's vec3
// from quadros; and, when malha is given, its triangles. Each quadros entry must hold one value
// per bone.
std::string Smd(const std::vector<std::vector<glm::vec3>>& quadros, const Malha* malha)
{
    const std::vector<Osso>& ossos = EsqueletoTecnico();
    std::string s = "version 1\nnodes\n";
    char linha[256];
    for (std::size_t i = 0; i < ossos.size(); ++i) {
        std::snprintf(linha, sizeof linha, "%zu \"%s\" %d\n", i, ossos[i].nome.c_str(), ossos[i].pai);
        s += linha;
    }
    s += "end\nskeleton\n";
    for (std::size_t q = 0; q < quadros.size(); ++q) {
        s += "time " + std::to_string(q) + "\n";
        for (std::size_t i = 0; i < ossos.size(); ++i) {
            const glm::vec3& p = ossos[i].posicao;
            const glm::vec3& r = quadros[q][i];
            std::snprintf(linha, sizeof linha, "%zu %.6f %.6f %.6f %.6f %.6f %.6f\n", i, static_cast<double>(p.x),
                          static_cast<double>(p.y), static_cast<double>(p.z), static_cast<double>(r.x),
                          static_cast<double>(r.y), static_cast<double>(r.z));
            s += linha;
        }
    }
    s += "end\n";
    if (malha) {
        s += "triangles\n";
        for (const Quad& q : malha->quads) {
            // One flat normal per quad from its first three corners, shared by both triangles; the
            // quad is split along its 0–2 diagonal.
            const glm::vec3 n = glm::normalize(glm::cross(q.p[1] - q.p[0], q.p[2] - q.p[0]));
            for (const std::array<int, 3>& t : {std::array<int, 3>{0, 1, 2}, std::array<int, 3>{0, 2, 3}}) {
                // Each triangle names tecnico.tga, and each vertex line starts with the quad's
                // bone index before position, normal and uv.
                s += "tecnico.tga\n";
                for (int k : t) {
                    const glm::vec3& p = q.p[static_cast<std::size_t>(k)];
                    const glm::vec2& uv = q.uv[static_cast<std::size_t>(k)];
                    std::snprintf(linha, sizeof linha, "%d %.6f %.6f %.6f %.6f %.6f %.6f %.6f %.6f\n", q.osso,
                                  static_cast<double>(p.x), static_cast<double>(p.y), static_cast<double>(p.z),
                                  static_cast<double>(n.x), static_cast<double>(n.y), static_cast<double>(n.z),
                                  static_cast<double>(uv.x), static_cast<double>(uv.y));
                    s += linha;
                }
            }
        }
        s += "end\n";
    }
    return s;
}

std::vector<std::vector<glm::vec3>> AnimacaoAcenar()
{
    std::vector<std::vector<glm::vec3>> quadros;
    // Twelve frames: the right arm's y value ramps to 2.6 by frame 4, then the wave adds
    // 0.3·sin((q − 4)·1.57), giving −2.9, −2.6, −2.3 on frames 5 to 7. The head's z value eases to
    // −0.15 over the first four frames.
    for (int q = 0; q < 12; ++q) {
        std::vector<glm::vec3> pose(EsqueletoTecnico().size(), glm::vec3(0.0f));
        // The right arm swings out and up over four frames, then waves.
        const float subida = std::min(1.0f, static_cast<float>(q) / 4.0f) * 2.6f;
        const float aceno = q >= 4 ? 0.3f * std::sin(static_cast<float>(q - 4) * 1.57f) : 0.0f;
        pose[BracoD] = {0.0f, -(subida + aceno), 0.0f};
        pose[Cabeca] = {0.0f, 0.0f, -0.15f * std::min(1.0f, static_cast<float>(q) / 4.0f)};
        quadros.push_back(pose);
    }
    return quadros;
}

std::vector<std::vector<glm::vec3>> AnimacaoRespirar()
{
    std::vector<std::vector<glm::vec3>> quadros;
    // Eight frames of one sine cycle, so a ninth would equal frame 0 and the loop joins smoothly:
    // at frame 2 the trunk's x is 0.03 and the arms' y ±0.05, mirrored.
    for (int q = 0; q < 8; ++q) {
        std::vector<glm::vec3> pose(EsqueletoTecnico().size(), glm::vec3(0.0f));
        const float s = std::sin(static_cast<float>(q) / 8.0f * 6.2832f);
        pose[Tronco] = {0.03f * s, 0.0f, 0.0f};
        pose[BracoE] = {0.0f, 0.05f * s, 0.0f};
        pose[BracoD] = {0.0f, -0.05f * s, 0.0f};
        quadros.push_back(pose);
    }
    return quadros;
}

} // namespace mundo
