// A started manager with its notices recorded, a scratch folder for model and picture
// fixtures, and the process's current directory put back after every test (loading
// changes it).
#pragma once

#include "zunAtores.h"
#include "zunGerente.h"
#include "zunObjetos.h"

#include "Actor.h"
#include "AssimpReaders.h"
#include "FreeForm.h"
#include "MaterialLibrary.h"
#include "Mesh3ds.h"
#include "ProxyObject.h"
#include "Scene.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace mundo {

struct Aviso {
    std::string classe;
    std::string msg;
    std::uint32_t id = 0;
    friend bool operator==(const Aviso&, const Aviso&) = default;
};

inline void ExpectPerto(const TAffineVector& real, const TAffineVector& esperado, float tol = 1e-4f)
{
    EXPECT_NEAR(real.x, esperado.x, tol);
    EXPECT_NEAR(real.y, esperado.y, tol);
    EXPECT_NEAR(real.z, esperado.z, tol);
}

inline void PrintTo(const Aviso& a, std::ostream* os) { *os << "{" << a.classe << ", \"" << a.msg << "\", " << a.id << "}"; }

// A one-colour 24-bit BMP, rows bottom-up and padded to four bytes.
inline std::vector<std::uint8_t> Bmp(int largura, int altura)
{
    const int linha = (largura * 3 + 3) / 4 * 4;
    const std::uint32_t dados = static_cast<std::uint32_t>(linha * altura);
    std::vector<std::uint8_t> b;
    auto u16 = [&](std::uint32_t v) {
        b.push_back(static_cast<std::uint8_t>(v));
        b.push_back(static_cast<std::uint8_t>(v >> 8));
    };
    auto u32 = [&](std::uint32_t v) {
        u16(v & 0xFFFF);
        u16(v >> 16);
    };
    b.push_back('B');
    b.push_back('M');
    u32(54 + dados);
    u32(0);
    u32(54);
    u32(40);
    u32(static_cast<std::uint32_t>(largura));
    u32(static_cast<std::uint32_t>(altura));
    u16(1);
    u16(24);
    u32(0);
    u32(dados);
    u32(2835);
    u32(2835);
    u32(0);
    u32(0);
    for (int y = 0; y < altura; ++y)
        for (int x = 0; x < linha; ++x)
            b.push_back(x < largura * 3 ? 0x80 : 0);
    return b;
}

// An uncompressed 32-bit Targa whose pixels are half transparent.
inline std::vector<std::uint8_t> TgaComAlfa(int largura, int altura)
{
    std::vector<std::uint8_t> b(18, 0);
    b[2] = 2;
    b[12] = static_cast<std::uint8_t>(largura);
    b[13] = static_cast<std::uint8_t>(largura >> 8);
    b[14] = static_cast<std::uint8_t>(altura);
    b[15] = static_cast<std::uint8_t>(altura >> 8);
    b[16] = 32;
    b[17] = 0x28; // rows from the top, eight alpha bits
    for (int i = 0; i < largura * altura; ++i)
        b.insert(b.end(), {0x10, 0x20, 0x30, 0x80});
    return b;
}

class Pasta {
public:
    Pasta()
    {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string nome = info ? info->name() : "suite";
        std::replace(nome.begin(), nome.end(), '/', '_'); // parameterised names have one
        FCaminho = std::filesystem::temp_directory_path() / ("orvel-mundo-" + std::to_string(::getpid()) + "-" + nome);
        std::filesystem::remove_all(FCaminho);
        std::filesystem::create_directories(FCaminho);
    }
    ~Pasta()
    {
        std::error_code ec;
        std::filesystem::remove_all(FCaminho, ec);
    }
    Pasta(const Pasta&) = delete;
    Pasta& operator=(const Pasta&) = delete;

    // With a final separator, as content directories are given.
    std::string Dir() const { return FCaminho.string() + "/"; }
    std::string Caminho(const std::string& nome) const { return (FCaminho / nome).string(); }
    std::string Escrever(const std::string& nome, const std::vector<std::uint8_t>& bytes) const
    {
        std::filesystem::create_directories((FCaminho / nome).parent_path());
        std::ofstream out(Caminho(nome), std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        return Caminho(nome);
    }
    std::string Escrever(const std::string& nome, const std::string& texto) const
    {
        return Escrever(nome, std::vector<std::uint8_t>(texto.begin(), texto.end()));
    }
    // A box model from min to max whose faces carry one material (with a texture file
    // when one is named). Each face is four triangles around its centre, so every corner
    // counts alike and the vertices' barycentre is the box's centre.
    std::string Caixa(const std::string& nome, const glm::vec3& min, const glm::vec3& max,
                      const std::string& material = "wood", const std::string& textura = {}) const
    {
        mesh3ds::Model m;
        m.AddMaterial(material, {0.6f, 0.4f, 0.2f}, textura);
        mesh3ds::Object& obj = m.AddObject("Caixa");
        for (int k = 0; k < 3; ++k)
            for (int lado = 0; lado < 2; ++lado) {
                const int u = (k + 1) % 3, v = (k + 2) % 3;
                glm::vec3 c[4];
                const float uv[4][2] = {{min[u], min[v]}, {max[u], min[v]}, {max[u], max[v]}, {min[u], max[v]}};
                for (int i = 0; i < 4; ++i) {
                    c[i][k] = lado ? max[k] : min[k];
                    c[i][u] = uv[i][0];
                    c[i][v] = uv[i][1];
                }
                const std::uint16_t meio = obj.AddVertex((c[0] + c[2]) * 0.5f);
                std::uint16_t idx[4];
                for (int i = 0; i < 4; ++i)
                    idx[i] = obj.AddVertex(c[i]);
                // Counter-clockwise seen from outside.
                for (int i = 0; i < 4; ++i) {
                    const std::uint16_t a = idx[i], b = idx[(i + 1) % 4];
                    if (lado)
                        obj.AddTriangle(a, b, meio, material);
                    else
                        obj.AddTriangle(b, a, meio, material);
                }
            }
        std::filesystem::create_directories((FCaminho / nome).parent_path());
        mesh3ds::WriteFile(m, Caminho(nome));
        return Caminho(nome);
    }

private:
    std::filesystem::path FCaminho;
};

class MundoTest : public ::testing::Test {
public:
    static void SetUpTestSuite()
    {
        scene::RegisterAssimpReaders(scene::MeshReaderRegistry::Instance(), scene::ActorReaderRegistry::Instance());
    }

protected:
    MundoTest() : FDirOriginal(std::filesystem::current_path())
    {
        g.Loaded();
        g.SetAoOcorrerAviso([this](TZunClasse classe, const std::string& msg, std::uint32_t id) {
            avisos.push_back({classe ? classe->ClassName() : "", msg, id});
        });
    }
    ~MundoTest() override { std::filesystem::current_path(FDirOriginal); }

    // Errors raise again, as in the game.
    void SemAvisos() { g.SetAoOcorrerAviso(nullptr); }

    scene::MaterialLibrary& Lib() { return *g.GetMatLib(); }
    std::vector<std::string> NomesDaLib()
    {
        std::vector<std::string> nomes;
        for (int i = 0; i < Lib().Count(); ++i)
            nomes.push_back(Lib().Items(i)->Name());
        return nomes;
    }
    scene::BaseSceneObject* Raiz() { return g.GetScene()->Objects(); }
    scene::BaseSceneObject* Container(const std::string& nome) { return Raiz()->FindChild(nome, false); }

    // A mesh definition loaded from a file in the scratch folder.
    TZunDefObjetoBase* DefMalha(const std::string& nome, const std::string& arquivo)
    {
        TZunDefObjetoBase* def = g.AdicionarDefObjeto(0);
        def->FNome = nome;
        g.SetDirObjetos(pasta.Dir());
        def->CarregarModelo(arquivo);
        return def;
    }
    // A placed object showing def, standing at pos with direction (0, 0, 1) and up (0, 1, 0),
    // as the map reader places one.
    TZunObjetoBase* Objeto(const std::string& nome, TZunDefObjetoBase* def, const TAffineVector& pos = {0, 0, 0},
                           const TAffineVector& escala = {1, 1, 1})
    {
        TZunObjetoBase* o = g.AdicionarObjeto();
        o->FNome = nome;
        if (def)
            o->SetDefinicao(def);
        o->DefinirEscala(escala);
        o->DefinirDirecao({0, 0, 1});
        o->DefinirTopo({0, 1, 0});
        o->DefinirPosicao(pos);
        return o;
    }

    // Declared before the manager, whose destruction may still report.
    std::vector<Aviso> avisos;
    Pasta pasta;
    TZunGerente g{nullptr};

private:
    std::filesystem::path FDirOriginal;
};

} // namespace mundo
