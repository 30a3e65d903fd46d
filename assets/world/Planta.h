// The plan of "Estação de acesso 3", the default world, in world coordinates: y up, north
// along +z; facing north the player has -x on its right (east) and +x on its left (west).
// The entrance is at the south; the player walks north from the hall through the corridor
// and up the stair into the control room. The generator builds the level and places the
// objects from these numbers; the world's tests walk it with them.
//
//   z                  (seen from above, north up: west x=+10 on the left)
//   52 +------------------------------+  control room, floor 1.8: window in the north wall
//      |      consoles      técnico   |  over the consoles, desk with "pasta" in the middle
//   45 |           [ desk ]           |
//   38 +-----------+ stair +----------+  stair: 6 risers of 0.3, treads 0.8 deep (z 34..38)
//                  |       |
//                  | corr. |             corridor, 4 wide (x -2..2), z 18..34
//   18 +-----------+       +----------+
//      | pe8       |       | platform |  hall, floor 0: lockers pe1..pe8 in the west wall,
//      |  ...  pt2 |skylight (ledge,  |  floor hatches pt1, pt2 over service pits, the
//      |       pt1 | +helix|  crates) |  platform (the ledge, 1.4 high) along the east wall
//      | pe1       | start |          |
//    0 +---------[ pm1 ]--------------+  main door pm1 into the airlock (z -4.4..-0.4)
//     x=+10                          x=-10
#pragma once

#include <glm/vec3.hpp>

namespace planta {

struct Caixa {
    glm::vec3 min, max;
};

// --- Player
// The body's centre at the start, floating 0.6 above the hall floor (the world is entered
// with gravity off), looking north.
inline const glm::vec3 kInicio{0.0f, 1.6f, 3.0f};
inline const glm::vec3 kDirecaoInicial{0.0f, 0.0f, 1.0f};
inline constexpr float kAlturaCamera = 0.7f;
// The collision box after the player's record: half height 1 (so the step line is 0.5 above
// the feet) and a narrower waist than the default, for doorways.
inline constexpr float kMeiaLargura = 0.7f;
inline constexpr float kMeiaAltura = 1.0f;

// --- Hall
inline const Caixa kSaguao{{-10.0f, 0.0f, 0.0f}, {10.0f, 7.0f, 18.0f}};
// The skylight: a shaft through the hall's ceiling, open to the night sky.
inline const Caixa kClaraboia{{-3.0f, 7.0f, 7.0f}, {3.0f, 10.0f, 13.0f}};
// The fan "helix" turns in the shaft about the vertical.
inline const glm::vec3 kHelice{0.0f, 8.3f, 10.0f};
inline constexpr float kRaioHelice = 2.5f;
// The loading platform along the east wall: the ledge too high to step onto (its top is
// 1.4 above the floor).
inline const Caixa kPlataforma{{-10.0f, 0.0f, 3.0f}, {-5.0f, 1.4f, 15.0f}};

// The main door's doorway through the hall's south wall, and the airlock behind it.
inline constexpr float kParedeSul = 0.4f; // thickness of the hall's south wall
inline const Caixa kPortal{{-1.6f, 0.0f, -kParedeSul}, {1.6f, 4.0f, 0.0f}};
inline const Caixa kEclusa{{-2.5f, 0.0f, -4.4f}, {2.5f, 4.5f, -kParedeSul}};

// Lockers in the west wall: niches 0.7 deep whose doors pe1..pe8 close them from the hall.
inline constexpr int kArmarios = 8;
inline constexpr float kArmarioZ0 = 4.0f;    // centre of the first (pe1, the southernmost)
inline constexpr float kArmarioPasso = 1.4f; // between centres
inline constexpr float kArmarioVao = 1.2f;   // width of a niche's opening
inline constexpr float kArmarioBase = 0.2f;  // its sill above the floor
inline constexpr float kArmarioTopo = 2.8f;  // its head
inline constexpr float kArmarioFundo = 0.7f; // its depth into the wall
inline float ArmarioZ(int i) { return kArmarioZ0 + kArmarioPasso * static_cast<float>(i); }

// Service pits in the hall floor under the hatches pt1 and pt2; their lids lie flush with
// the floor.
inline const Caixa kPoco1{{4.5f, -0.4f, 6.0f}, {7.5f, 0.0f, 8.4f}};
inline const Caixa kPoco2{{4.5f, -0.4f, 11.0f}, {7.5f, 0.0f, 13.4f}};

// --- Corridor and stair
inline const Caixa kCorredor{{-2.0f, 0.0f, 18.0f}, {2.0f, 4.0f, 34.0f}};
inline constexpr float kEscadaZ = 34.0f; // the first riser
inline constexpr float kPisada = 0.8f;   // depth of a tread
inline constexpr float kEspelho = 0.3f;  // height of a riser: below the step line
inline constexpr int kDegraus = 6;       // risers; the sixth ends on the control room floor
inline constexpr float kTetoEscada = 6.3f;

// --- Control room
inline const Caixa kSalaControle{{-9.0f, 1.8f, 38.0f}, {9.0f, 6.8f, 52.0f}};
inline const Caixa kJanela{{-6.0f, 4.2f, 52.0f}, {6.0f, 6.3f, 52.0f}}; // open to the sky
inline const Caixa kConsoles{{-7.5f, 1.8f, 50.4f}, {7.5f, 2.7f, 52.0f}};
inline constexpr float kConsoleFundoAltura = 3.1f; // the consoles' sloping top rises to this
// The desk (a placed object) and the folder on it.
inline const Caixa kMesa{{-1.5f, 1.8f, 44.2f}, {1.5f, 2.85f, 45.8f}};
inline const glm::vec3 kPasta{0.35f, 2.85f, 44.9f};  // the folder's bottom, on the desk top
inline const glm::vec3 kTecnico{-4.0f, 1.8f, 48.8f}; // the actor's feet

} // namespace planta
