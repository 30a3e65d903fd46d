// A loaded manager in a scratch folder, the notices it raised, tiny Quake 3 levels written
// into the folder, and a placed object whose size and box answer a test chooses.
#pragma once

#include "BspBuilder.h"
#include "MapJson.h"
#include "zunCenario.h"
#include "zunGerente.h"
#include "zunJogador.h"
#include "zunObjetos.h"

#include "Camera.h"
#include "FreeForm.h"
#include "LightSource.h"
#include "MaterialLibrary.h"
#include "Scene.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

// Readable vectors in failure messages.
namespace glm {
inline void PrintTo(const vec3& v, std::ostream* os) { *os << "(" << v.x << ", " << v.y << ", " << v.z << ")"; }
inline void PrintTo(const vec4& v, std::ostream* os)
{
    *os << "(" << v.x << ", " << v.y << ", " << v.z << ", " << v.w << ")";
}
} // namespace glm

namespace mundo {

// One triangle of a level file, in the file's own coordinates.
using Triangulo = std::array<TAffineVector, 3>;

// A level holding the triangles, all with one texture, and `lightmaps` lightmaps used by
// the first face.
inline std::vector<std::uint8_t> Nivel(const std::vector<Triangulo>& tris, const std::string& textura,
                                       int lightmaps = 0)
{
    BspBuilder b;
    b.textures = {textura};
    b.lightmaps = lightmaps;
    for (const Triangulo& t : tris) {
        const int base = static_cast<int>(b.vertices.size());
        for (const TAffineVector& p : t)
            b.vertices.push_back({{p.x, p.y, p.z}});
        const int mv = static_cast<int>(b.meshVerts.size());
        for (int i : {0, 1, 2})
            b.meshVerts.push_back(i);
        b.faces.push_back({0, 1, base, 3, mv, 3, lightmaps > 0 ? 0 : -1});
    }
    return b.Build();
}

// Level-file triangle at file height 3: in the world it lies flat at y = 3 over x -5..-1,
// z 2..6, with its first corner at (-1, 3, 2).
inline const Triangulo kTrianguloBase{TAffineVector(1, 2, 3), TAffineVector(5, 2, 3), TAffineVector(1, 6, 3)};

inline bool Perto(const TAffineVector& a, const TAffineVector& b, float tol = 1e-4f)
{
    return std::fabs(a.x - b.x) <= tol && std::fabs(a.y - b.y) <= tol && std::fabs(a.z - b.z) <= tol;
}

MATCHER_P(VetorPerto, esperado, "is within 1e-4 of " + ::testing::PrintToString(TAffineVector(esperado)))
{
    return Perto(TAffineVector(arg), TAffineVector(esperado));
}

// A placed object on a dummy cube sized so that its bounding radius is `raio`; its box
// test answers `Acerta` and, when it does, puts a stray triangle in the list (which the
// scenario must empty).
class ObjetoFalso : public TZunObjetoBase {
public:
    ObjetoFalso(TZunGerenteBase* g, const TAffineVector& posicao, float raio) : TZunObjetoBase(g)
    {
        FNo = g->CriarDummyCube();
        // Half sizes s on each axis give a radius of s * sqrt(3).
        FNo->SetCubeSize(2.0f * raio / std::sqrt(3.0f));
        FNo->SetPosition(posicao);
    }
    ~ObjetoFalso() override { LiberarObjetoCena(); }

    bool Acerta = false;
    int ConsultasCaixa = 0;

    scene::BaseSceneObject* GetObjetoCena() override { return FNo; }
    void SetObjetoCena(scene::BaseSceneObject*) override {}
    bool PossuiObjetoCena() override { return FNo && Gerente()->PertenceACena(FNo); }
    TZunDefObjetoBase* GetDefinicao() override { return nullptr; }
    void SetDefinicao(TZunDefObjetoBase*) override {}
    void DefinirDefinicaoPorNome(const std::string&) override {}
    void CarregarDefinicao(const std::string&, const std::string&, std::uint8_t) override {}
    void Mover(std::uint8_t, float) override {}
    void Rotacionar(std::uint8_t, float) override {}
    bool IntersectaCaixa(const TAABB&, const TMatrix&, const TMatrix&, TAffineVectorList* triangulos) override
    {
        ++ConsultasCaixa;
        if (Acerta && triangulos)
            triangulos->insert(triangulos->end(), {TAffineVector(9), TAffineVector(9), TAffineVector(9)});
        return Acerta;
    }

private:
    scene::DummyCube* FNo = nullptr;
};

class Mundo : public ::testing::Test {
protected:
    void SetUp() override
    {
        FOriginal = std::filesystem::current_path();
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        FPasta = std::filesystem::temp_directory_path() /
                 ("orvel-mundo-" + std::to_string(::getpid()) + "-" + info->test_suite_name() + "-" + info->name());
        std::filesystem::remove_all(FPasta);
        std::filesystem::create_directories(FPasta);
        G = std::make_unique<TZunGerente>(nullptr);
        G->Loaded();
        ComAvisos();
    }
    void TearDown() override
    {
        G.reset();
        std::filesystem::current_path(FOriginal);
        std::error_code ec;
        std::filesystem::remove_all(FPasta, ec);
    }

    // Notices from now on go to Avisos as "<id> <class> <text>".
    void ComAvisos()
    {
        G->SetAoOcorrerAviso([this](TZunClasse classe, const std::string& msg, std::uint32_t id) {
            Avisos.push_back(std::to_string(id) + " " + (classe ? classe->Nome : "?") + " " + msg);
        });
    }
    void SemAvisos() { G->SetAoOcorrerAviso(nullptr); }

    std::string Caminho(const std::string& nome) const { return (FPasta / nome).string(); }
    std::string Escrever(const std::string& nome, const std::vector<std::uint8_t>& bytes) const
    {
        const auto caminho = FPasta / nome;
        std::filesystem::create_directories(caminho.parent_path());
        std::ofstream(caminho, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        return caminho.string();
    }
    std::string EscreverMapa(const nlohmann::json& registros, const std::string& nome = "mapa.zun") const
    {
        return Escrever(nome, zunmap::Build(nlohmann::json{{"records", registros}}));
    }

    TZunCenario& Cenario() { return *static_cast<TZunCenario*>(G->GetCenario()); }
    TZunJogador& Jogador() { return *static_cast<TZunJogador*>(G->GetJogador()); }
    scene::BaseSceneObject* Raiz() { return G->GetScene()->Objects(); }
    scene::BaseSceneObject* DummyMisc() { return Raiz()->FindChild("DummyMisc", false); }

    ObjetoFalso* NovoObjeto(const TAffineVector& posicao, float raio)
    {
        return static_cast<ObjetoFalso*>(G->Objetos().Add(std::make_unique<ObjetoFalso>(G.get(), posicao, raio)));
    }

    std::unique_ptr<TZunGerente> G;
    std::vector<std::string> Avisos;
    std::filesystem::path FPasta;

private:
    std::filesystem::path FOriginal;
};

} // namespace mundo
