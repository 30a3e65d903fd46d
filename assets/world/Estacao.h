// The station's meshes: the level by area, in world coordinates, and the models of its
// objects and of its actor, each in its own frame (x across, y up or through, z along; see
// each function).
#pragma once

#include "Geometria.h"

#include <string>
#include <utility>
#include <vector>

namespace mundo {

struct MaterialMundo {
    std::string nome;
    std::string textura;
    glm::vec3 difusa;
};
const std::vector<MaterialMundo>& Materiais();

// The level: the hall with the airlock, the skylight, the platform, the lockers' niches and
// the pits; the corridor with the stair; the control room.
std::vector<std::pair<std::string, Malha>> Nivel();

// A door leaf: x its width, y its thickness, z its height (placed with the direction along
// the hinge). Handles near the -x edge, hinge plates near the +x edge, weighed so that the
// leaf's vertices centre on its middle.
Malha ModeloPortaPrincipal();
Malha ModeloPortaArmario(); // handles near +x, hinge plates near -x
// A floor hatch's lid: x across, y its thickness, z along its hinge.
Malha ModeloTampa();
// The fan: blades in the x-z plane around y, its motor above.
Malha ModeloHelice();
// y up, z from front to back.
Malha ModeloMesa();
Malha ModeloPasta();
Malha ModeloCaixote();

// The technician, z up and facing +y, feet at z = 0, its quads weighted to the bones below.
Malha ModeloTecnico();
struct Osso {
    std::string nome;
    int pai;
    glm::vec3 posicao; // relative to the parent in the bind pose
};
const std::vector<Osso>& EsqueletoTecnico();
// Text of an SMD file: the skeleton with one pose per frame (rotations per bone, radians
// about x, y and z), and the triangles when a mesh is given.
std::string Smd(const std::vector<std::vector<glm::vec3>>& quadros, const Malha* malha);
// The animations: "acenar" raises the right arm and waves, "respirar" rocks the torso.
std::vector<std::vector<glm::vec3>> AnimacaoAcenar();
std::vector<std::vector<glm::vec3>> AnimacaoRespirar();

} // namespace mundo
