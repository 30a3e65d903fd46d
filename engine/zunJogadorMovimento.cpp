// The player's per-frame movement: keyboard, fall, jump, and the validation of every move
// against the level and the placed objects (stepping up, sliding along walls).
#include "zunJogador.h"

#include "Keyboard.h"
#include "Navigator.h"
#include "Primitives.h"
#include "Scene.h"
#include "TriangleTests.h"
#include "VectorGeometry.h"

#include <cmath>
#include <limits>

namespace {

// The jump runs while the phase stays below pi, so cos(FFase) goes from 1 at takeoff through 0 at
// the apex toward -1.
constexpr double kPi = 3.14159265358979323846;
constexpr float kSubPasso = 0.01f;        // fall sub-step, and the counter's increment
constexpr double kInicioCurto = 0.00001;  // counter offset for frames shorter than a sub-step
constexpr float kCrescimentoFase = 0.04f; // FFase per accepted fall sub-step
// The fall drop per sub-step is FForcaQueda * FFase * 0.01: FForcaQueda 10 and FFase 0.4 give
// 0.04.
constexpr float kFatorQueda = 0.01f;
// Phase gained per second of jump; starting from 0 it reaches pi after about 1.05 s.
constexpr double kTaxaPulo = 3.0;
constexpr float kAlturaRaio = 0.1f;       // step-up ray above the box bottom
constexpr float kFolgaDegrau = 0.01f;     // clearance under the box after a step up
constexpr float kContra = -0.1f;          // normal . direction below this faces the motion
constexpr float kMaiorDeslize = 0.01f;

TAffineVector Normal(const TAffineVector& a, const TAffineVector& b, const TAffineVector& c)
{
    return geom::Normalized(geom::Cross(b - a, c - a));
}

} // namespace

// Skips hits at or behind the origin and keeps the smallest squared distance; indice gets the hit
// triangle's first point index and is left untouched when nothing is hit.
bool LancarRaio(const TAffineVectorList& T, const TAffineVector& origem, const TAffineVector& direcao, int& indice)
{
    if (T.size() < 3)
        return false;
    float melhor = std::numeric_limits<float>::infinity();
    bool achou = false;
    for (std::size_t k = 0; k + 2 < T.size(); k += 3) {
        float t = 0.0f;
        if (!scene::RayTriangle(origem, direcao, T[k], T[k + 1], T[k + 2], &t) || !(t > 0.0f))
            continue;
        const TAffineVector ponto = origem + direcao * t;
        const float e = geom::Dot(ponto - origem, ponto - origem);
        if (e < melhor) {
            melhor = e;
            indice = static_cast<int>(k);
            achou = true;
        }
    }
    return achou;
}

// k must be a triangle's first point index, as LancarRaio returns it.
float AlturaMaxima(const TAffineVectorList& T, int k)
{
    const auto i = static_cast<std::size_t>(k);
    return std::max({T[i].y, T[i + 1].y, T[i + 2].y});
}

TAffineVector SomarNormaisContra(const TAffineVectorList& T, const TAffineVector& direcao)
{
    TAffineVector s(0.0f);
    if (T.size() % 3 != 0)
        return s;
    for (std::size_t k = 0; k < T.size(); k += 3) {
        const TAffineVector n = Normal(T[k], T[k + 1], T[k + 2]);
        // A triangle without area has no normal (zero here) and adds nothing.
        if (geom::Dot(n, direcao) < kContra)
            s += n;
    }
    return s;
}

void TZunJogador::ProcessarTeclado(double deltaTime)
{
    // Speed 2 and deltaTime 0.016 give 0.032, tripled to 0.096 with Shift; turns use five times
    // this.
    float p = static_cast<float>(FVelocidade * deltaTime);
    scene::DummyCube* corpo = Corpo();
    // Taken before any key acts, so a rejected frame undoes the turns too.
    const TAffineVector posicao = corpo->Position(), direcao = corpo->Direction(), topo = corpo->Up();

    scene::KeyboardState& teclado = scene::CurrentKeyboard();
    auto tecla = [&](int vk) { return teclado.IsKeyDown(vk); };
    scene::Navigator* navJogador = Gerente()->GetNavJogador();
    scene::Navigator* navCamera = Gerente()->GetNavCamera();
    const bool gravidade = Gerente()->GetGravidadeLigada();

    // In the order of the key table; a key queried twice is asked twice.
    if (tecla(scene::VK_SHIFT))
        p = p * 3.0f;
    if (tecla(scene::VK_UP))
        MoverFrente(p);
    if (tecla(scene::VK_DOWN))
        MoverFrente(-p);
    if (tecla(scene::VK_LEFT) && !tecla(scene::VK_CONTROL))
        navJogador->TurnHorizontal(-5.0f * p);
    if (tecla(scene::VK_RIGHT) && !tecla(scene::VK_CONTROL))
        navJogador->TurnHorizontal(5.0f * p);
    if (tecla(scene::VK_NEXT))
        navCamera->TurnVertical(-5.0f * p);
    if (tecla(scene::VK_PRIOR))
        navCamera->TurnVertical(5.0f * p);
    if (tecla(scene::VK_HOME))
        navCamera->Straighten();
    // Jumping needs standing with gravity on and FFase under 0.1; FFase grows 0.04 per free fall
    // sub-step and is zeroed on landing, so at most two sub-steps of fall may have passed since
    // ground.
    if (teclado.IsKeyDownNow(teclado.CharToVirtualKey('A')) && gravidade && FEstadoPulo == epNormal &&
        FFase < 0.1f) {
        FEstadoPulo = epPulando;
        FFase = 0.0f;
    }
    if (tecla(scene::VK_ADD) && !gravidade)
        MoverVertical(p);
    if (tecla(scene::VK_SUBTRACT) && !gravidade)
        MoverVertical(-p);
    if (tecla(scene::VK_LEFT) && tecla(scene::VK_CONTROL))
        MoverLado(-p);
    if (tecla(scene::VK_RIGHT) && tecla(scene::VK_CONTROL))
        MoverLado(p);

    if (!ValidarMovimento(true, true, deltaTime, posicao)) {
        corpo->SetPosition(posicao);
        corpo->SetDirection(direcao);
        corpo->SetUp(topo);
    }
}

void TZunJogador::Progredir(double deltaTime)
{
    TZunGerenteBase* gerente = Gerente();
    if (gerente->GetCapturarTeclado())
        ProcessarTeclado(deltaTime);

    // A standing body is probed by a fall every frame; while its box touches the level the
    // sub-step is refused, which keeps it standing with FFase 0.
    if (FEstadoPulo == epCaindo || (FEstadoPulo == epNormal && gerente->GetGravidadeLigada())) {
        // The counter is single precision: the number of sub-steps depends on it.
        float t = 0.0f;
        // Frames under one sub-step run exactly one: 0.005 starts at 0.00499 and stops at 0.01499.
        // Longer ones run about one per 0.01 s: 0.033 runs at 0, 0.01, 0.02 and 0.03.
        if (deltaTime < 0.01)
            t = static_cast<float>(deltaTime - kInicioCurto);
        while (t < deltaTime) {
            const TAffineVector s = GetPosicao();
            MoverVertical(-(FForcaQueda * FFase * kFatorQueda));
            // No step up or slide: any contact while falling is a landing.
            if (ValidarMovimento(false, false, deltaTime, s)) {
                FFase = FFase + kCrescimentoFase;
            } else {
                FFase = 0.0f;
                FEstadoPulo = epNormal;
                SetPosicao(s);
            }
            t = static_cast<float>(static_cast<double>(t) + static_cast<double>(kSubPasso));
        }
    }

    if (FEstadoPulo == epPulando) {
        // Up while FFase is below pi/2, down after: FFase 0, deltaTime 0.02 and FForcaPulo 5 give
        // 0.1 up.
        const float v = static_cast<float>(std::cos(static_cast<double>(FFase)) * deltaTime * FForcaPulo);
        // The jump ends when this frame would carry the phase to pi; FFase is kept here and on a
        // blocked jump, so the fall starts with that phase's drop.
        if (deltaTime * kTaxaPulo + FFase < kPi) {
            const TAffineVector s = GetPosicao();
            MoverVertical(v);
            if (ValidarMovimento(true, true, deltaTime, s)) {
                FFase = static_cast<float>(deltaTime * kTaxaPulo + FFase);
            } else {
                SetPosicao(s);
                FEstadoPulo = epCaindo;
            }
        } else {
            FEstadoPulo = epCaindo;
        }
    }
}

bool TZunJogador::ValidarMovimento(bool PodeSubir, bool PodeDeslizar, double deltaTime,
                                   const TAffineVector& PosicaoAnterior)
{
    scene::DummyCube* corpo = Corpo();
    const TAffineVector p = corpo->Position();
    scene::Scene* cena = Gerente()->GetScene();

    // A Cube named cb2, if present, is sized to twice the box's max corner (max.x 0.5 gives width
    // 1) and put on the body.
    if (p != PosicaoAnterior && cena)
        if (auto* cubo = dynamic_cast<scene::Cube*>(cena->FindSceneObject("cb2"))) {
            cubo->SetCubeWidth(2.0f * FCaixaColisao.max.x);
            cubo->SetCubeHeight(2.0f * FCaixaColisao.max.y);
            cubo->SetCubeDepth(2.0f * FCaixaColisao.max.z);
            cubo->SetPosition(p);
            cubo->SetDirection(corpo->Direction());
        }

    TAffineVectorList T;
    const TMatrix matriz = corpo->AbsoluteMatrix();
    if (!Gerente()->GetCenario()->IntersectaCaixa(TVector(p, 0.0f), FCaixaColisao, matriz, geom::Invert(matriz), &T))
        return true;
    // Contact points go through the body's absolute matrix before being compared with p.
    for (TAffineVector& ponto : T)
        ponto = geom::TransformPoint(ponto, matriz);
    if (T.empty())
        return false; // a placed object: no stepping onto it, no sliding along it

    const float h = FCaixaColisao.max.y;
    // Halfway between the box bottom p.y - h and p: p.y 2 and h 1 give 1.5.
    const float linha = p.y - h + h / 2.0f;
    TAffineVector tmin(std::numeric_limits<float>::max()), tmax(std::numeric_limits<float>::lowest());
    for (const TAffineVector& ponto : T) {
        tmin = glm::min(tmin, ponto);
        tmax = glm::max(tmax, ponto);
    }
    // The direction of motion; zero when the body only turned. With no direction the rays
    // below meet nothing and the slide adds nothing, so the position stays defined.
    const TAffineVector d = geom::Normalized(p - PosicaoAnterior);

    if (PodeSubir) {
        bool sobe = false;
        float topo = 0.0f;
        int i = 0;
        // The nearest triangle met from 0.1 above the box bottom along the motion gives the step
        // height, marked by esf1 if present.
        if (LancarRaio(T, {p.x, p.y - h + kAlturaRaio, p.z}, d, i)) {
            topo = AlturaMaxima(T, i);
            if (cena)
                if (scene::BaseSceneObject* marca = cena->FindSceneObject("esf1"))
                    marca->SetPosition({p.x, topo, p.z});
            sobe = linha > topo;
        }
        if (!sobe && linha > tmax.y) {
            topo = tmax.y;
            sobe = true;
        }
        int j = 0;
        // Anything met at body height along the motion cancels the step.
        if (LancarRaio(T, p, d, j))
            sobe = false;
        if (sobe) {
            // The bottom lands 0.01 above the step: topo 1.2 and h 1 give y 2.21.
            SetPosicao({p.x, topo + h + kFolgaDegrau, p.z});
            return true;
        }
    }

    if (PodeDeslizar) {
        if (linha > tmax.y)
            return false;
        // The flattened sum of the normals facing the motion, added to the motion, cancels the
        // part running into the wall: d (0.707,0,0.707) against normal (-1,0,0) gives
        // (-0.293,0,0.707), and head on gives zero. The result replaces the move, starting from
        // the previous position.
        const TAffineVector n = SomarNormaisContra(T, d);
        TAffineVector w = geom::Normalized(n);
        w.y = 0.0f;
        w = w + d;
        w = w * static_cast<float>(FVelocidade * deltaTime);
        const float comprimento = glm::length(w);
        if (comprimento > kMaiorDeslize)
            w = w * (kMaiorDeslize / comprimento);
        SetPosicao(PosicaoAnterior + w);
        return true;
    }
    return false;
}
