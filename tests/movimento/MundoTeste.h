// A running manager with a level built in world coordinates, a scripted keyboard and the
// player ready to walk: the fixture of the movement tests and benchmarks.
#pragma once

#include "zunGerente.h"
#include "zunJogador.h"
#include "zunObjetos.h"

#include "Camera.h"
#include "FreeForm.h"
#include "Keyboard.h"
#include "VectorGeometry.h"

#include <array>
#include <vector>

namespace movimento {

using Triangulo = std::array<TAffineVector, 3>;

// A quad split in two triangles wound so that their face normal is `normal`.
inline void Quad(std::vector<Triangulo>& tris, TAffineVector a, TAffineVector b, TAffineVector c, TAffineVector d,
                 TAffineVector normal)
{
    for (Triangulo t : {Triangulo{a, b, c}, Triangulo{a, c, d}}) {
        if (geom::Dot(geom::Cross(t[1] - t[0], t[2] - t[0]), normal) < 0)
            std::swap(t[1], t[2]);
        tris.push_back(t);
    }
}

// A closed box with outward faces.
inline void Caixa(std::vector<Triangulo>& tris, TAffineVector lo, TAffineVector hi)
{
    const float x0 = lo.x, y0 = lo.y, z0 = lo.z, x1 = hi.x, y1 = hi.y, z1 = hi.z;
    Quad(tris, {x0, y1, z0}, {x1, y1, z0}, {x1, y1, z1}, {x0, y1, z1}, {0, 1, 0});
    Quad(tris, {x0, y0, z0}, {x1, y0, z0}, {x1, y0, z1}, {x0, y0, z1}, {0, -1, 0});
    Quad(tris, {x0, y0, z0}, {x0, y1, z0}, {x0, y1, z1}, {x0, y0, z1}, {-1, 0, 0});
    Quad(tris, {x1, y0, z0}, {x1, y1, z0}, {x1, y1, z1}, {x1, y0, z1}, {1, 0, 0});
    Quad(tris, {x0, y0, z0}, {x1, y0, z0}, {x1, y1, z0}, {x0, y1, z0}, {0, 0, -1});
    Quad(tris, {x0, y0, z1}, {x1, y0, z1}, {x1, y1, z1}, {x0, y1, z1}, {0, 0, 1});
}

// A floor at height y over a square of half side r around the origin, facing up.
inline void Chao(std::vector<Triangulo>& tris, float y, float r = 50)
{
    Quad(tris, {-r, y, -r}, {r, y, -r}, {r, y, r}, {-r, y, r}, {0, 1, 0});
}

class Mundo {
public:
    Mundo()
    {
        scene::SetCurrentKeyboard(&Teclado);
        Gerente.Loaded();
        Jogador = static_cast<TZunJogador*>(Gerente.GetJogador());
        Gerente.SetCapturarTeclado(true);
        Gerente.SetRealizarColisao(true);
    }
    ~Mundo() { scene::SetCurrentKeyboard(nullptr); }

    // The level, in world coordinates, as the scenario would hold it after a load.
    void Nivel(const std::vector<Triangulo>& tris)
    {
        TZunCenarioBase* cenario = Gerente.GetCenario();
        cenario->SetArquivo("nivel de teste");
        scene::FreeForm* malha = cenario->GetMalha();
        malha->ClearMeshObjects();
        scene::MeshObject& obj = *malha->MeshObjects().AddNew("nivel");
        scene::FaceGroup& grupo = obj.AddFaceGroup();
        for (const Triangulo& t : tris)
            for (const TAffineVector& p : t) {
                grupo.VertexIndices.push_back(static_cast<std::uint32_t>(obj.Vertices.size()));
                obj.Vertices.push_back(p);
            }
        malha->MeshChanged();
        malha->BuildOctree(3);
    }

    // Runs frames of dt seconds; returns the highest y reached.
    float Quadros(int n, double dt = 1.0 / 60.0)
    {
        float maior = Jogador->GetPosicao().y;
        for (int i = 0; i < n; ++i) {
            Jogador->Progredir(dt);
            maior = std::max(maior, Jogador->GetPosicao().y);
        }
        return maior;
    }

    // Lands the player from where it stands (gravity on).
    void Assentar()
    {
        Gerente.SetGravidadeLigada(true);
        Quadros(120);
    }

    TZunGerente Gerente;
    TZunJogador* Jogador = nullptr;
    scene::ScriptedKeyboard Teclado;
};

} // namespace movimento

namespace movimento {

// Loads a real level as the scenario and finds a floor under its middle: the point where
// a ray cast down from above the level meets it (world coordinates). False when the
// level has no floor there.
inline bool CarregarNivelReal(Mundo& m, const std::string& arquivo, TAffineVector& chao)
{
    TZunCenarioBase* cenario = m.Gerente.GetCenario();
    cenario->Carregar(arquivo);
    scene::FreeForm* malha = cenario->GetMalha();
    const TAABB caixa = malha->AxisAlignedBoundingBoxUnscaled();
    // Try points of a grid over the level until a ray down finds a floor facing up.
    for (int i = 1; i < 8; ++i)
        for (int j = 1; j < 8; ++j) {
            const TAffineVector frac(static_cast<float>(i) / 8.0f, static_cast<float>(j) / 8.0f, 0.5f);
            TAffineVector origem = malha->LocalToAbsolute(caixa.min + (caixa.max - caixa.min) * frac);
            origem.y = malha->LocalToAbsolute(caixa.max).y + 10.0f;
            // Through ceilings (faces looking down) until a face looks up.
            TVector ponto, normal;
            for (int k = 0; k < 8; ++k) {
                if (!malha->OctreeRayCastIntersect(TVector(origem, 1), TVector(0, -1, 0, 0), &ponto, &normal))
                    break;
                if (normal.y > 0.9f) {
                    chao = TAffineVector(ponto);
                    return true;
                }
                origem = TAffineVector(ponto) - TAffineVector(0, 0.5f, 0);
            }
        }
    return false;
}

} // namespace movimento
