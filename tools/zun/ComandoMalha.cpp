// zun mesh FILE [--json] [--rays RAYS.json] [--patch-level N]
// Loads a level or model through the scene readers and describes it in the file's own
// coordinates.
#include "Comandos.h"

#include "Actor.h"
#include "FreeForm.h"
#include "MaterialLibrary.h"
#include "Q3BspReader.h"
#include "Rtl.h"

#include <nlohmann/json.hpp>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>

// Usage lines for `zun mesh`.
const char* const UsoMalha =
    "  zun mesh FILE [--json] [--rays RAIOS.json] [--patch-level N]\n"
    "                                      descreve um nível ou modelo lido pelos leitores da cena\n";

namespace {

using json = nlohmann::json;

// Parsed options. When nivelCurvas is 0, the reader's patch level is left as it is.
struct Opcoes {
    std::string arquivo;
    bool json = false;
    std::string raios;
    int nivelCurvas = 0;
};

// Writes a vector as a JSON array [x, y, z].
json Vetor(const TAffineVector& v) { return json::array({v.x, v.y, v.z}); }

// A line "Nome:   123 kB" of /proc/self/status, in KiB; 0 where there is none.
long MemoriaKiB(const char* campo)
{
    // If the file cannot be opened, getline fails at once and the function returns 0.
    std::ifstream in("/proc/self/status");
    std::string linha;
    const std::string prefixo = std::string(campo) + ":";
    while (std::getline(in, linha))
        if (linha.rfind(prefixo, 0) == 0)
            return std::atol(linha.c_str() + prefixo.size());
    return 0;
}

// The rays of a JSON list [{"origin": [x,y,z], "direction": [x,y,z]}, ...].
bool LerRaios(const std::string& nome, std::vector<std::pair<TAffineVector, TAffineVector>>& raios)
{
    // Rays are appended to the caller's vector. On failure, that vector may already hold the rays
    // before the bad entry, but the caller then stops.
    std::ifstream in(nome);
    if (!in) {
        std::cerr << nome << ": não foi possível abrir o arquivo\n";
        return false;
    }
    try {
        const json doc = json::parse(in);
        // Each element needs both keys. A missing key or a value that is not a three-number array
        // throws json::exception, which is reported with the file name.
        for (const json& r : doc) {
            const auto o = r.at("origin").get<std::array<float, 3>>();
            const auto d = r.at("direction").get<std::array<float, 3>>();
            raios.emplace_back(TAffineVector(o[0], o[1], o[2]), TAffineVector(d[0], d[1], d[2]));
        }
    } catch (const json::exception& e) {
        std::cerr << nome << ": lista de raios inválida: " << e.what() << '\n';
        return false;
    }
    return true;
}

// The ray file is read first, so a bad one fails before the costly load. The patch level is set
// before LoadFromFile so the load uses it. Load time and memory cover both the load and the octree
// build. The three output forms (JSON, ray distances only, or the readable summary) all come from
// the same collected values.
int Descrever(const Opcoes& op)
{
    std::vector<std::pair<TAffineVector, TAffineVector>> raios;
    if (!op.raios.empty() && !LerRaios(op.raios, raios))
        return kSaidaFalha;
    // This setting applies to loads made after it, which is why it comes before LoadFromFile.
    if (op.nivelCurvas > 0)
        scene::SetQ3PatchLevel(op.nivelCurvas);

    // Textures are looked up next to the file, as a level's shader names are relative
    // to the game folder the file usually sits under.
    scene::MaterialLibrary materiais;
    // Lightmaps go to their own library, so they are counted apart from the materials.
    scene::MaterialLibrary mapasDeLuz;
    const std::filesystem::path pasta = std::filesystem::path(op.arquivo).parent_path();
    // For "maps/base/x.bsp", the search path is "maps/base;maps". A bare file name with no folder
    // searches only ".".
    materiais.SetTexturePaths(pasta.empty() ? "." : pasta.string() + ";" + pasta.parent_path().string());

    // A file that a registered actor reader accepts is loaded as scene::Actor, so its animations
    // can be counted. Any other file is loaded as a plain FreeForm.
    const bool ator = scene::ActorReaderRegistry::Instance().FindForFile(op.arquivo) != nullptr;
    // The mesh is declared after both libraries, so it is destroyed before the libraries it points
    // to.
    std::unique_ptr<scene::FreeForm> malha = ator ? std::make_unique<scene::Actor>() : std::make_unique<scene::FreeForm>();
    malha->SetMaterialLibrary(&materiais);
    malha->SetLightmapLibrary(&mapasDeLuz);

    const long memoriaAntes = MemoriaKiB("VmRSS");
    const auto t0 = std::chrono::steady_clock::now();
    try {
        malha->LoadFromFile(op.arquivo);
        // The octree is needed by the ray casts further down.
        malha->BuildOctree(3);
    } catch (const Exception& e) {
        std::cerr << op.arquivo << ": " << e.Message() << '\n';
        return kSaidaFalha;
    }
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();

    // Face groups are summed over every mesh object.
    std::size_t grupos = 0;
    for (int i = 0; i < malha->MeshObjectCount(); ++i)
        grupos += malha->MeshObjects().Items(i)->FaceGroups.size();
    // The box is unscaled, so it is in the file's own coordinates, like the ray hits.
    const TAABB caixa = malha->AxisAlignedBoundingBoxUnscaled();

    json doc;
    doc["file"] = op.arquivo;
    doc["meshObjects"] = malha->MeshObjectCount();
    doc["triangles"] = malha->TriangleCount();
    doc["patchTriangles"] = malha->GetLoadInfo().PatchTriangles;
    doc["patchLevel"] = malha->GetLoadInfo().PatchLevel;
    doc["faceGroups"] = grupos;
    doc["materials"] = json::array();
    for (int i = 0; i < materiais.Count(); ++i) {
        const scene::LibMaterial& m = *materiais.Items(i);
        const scene::MaterialTexture& t = m.GetMaterial().Texture;
        doc["materials"].push_back({{"name", m.Name()}, {"texture", t.FileName}, {"found", t.HasPicture()}});
    }
    doc["lightmaps"] = mapasDeLuz.Count();
    doc["bounds"] = {{"min", Vetor(caixa.min)}, {"max", Vetor(caixa.max)}};
    doc["loadMs"] = ms;
    // Resident memory before the load and the peak since the process began.
    doc["rssBeforeKiB"] = memoriaAntes;
    doc["peakRssKiB"] = MemoriaKiB("VmHWM");
    // The cast is valid because ator chose make_unique<scene::Actor> above.
    if (ator)
        doc["animations"] = static_cast<scene::Actor&>(*malha).Animations().Count();

    std::vector<std::string> acertos;
    // Each ray gives the distance from its origin to the hit point, or "none". For example, origin
    // (0,0,0) hitting (3,4,0) prints "5".
    for (const auto& [origem, direcao] : raios) {
        TAffineVector ponto;
        if (malha->GetOctree().RayCastIntersect(origem, direcao, &ponto))
            acertos.push_back(Format("%.6g", static_cast<double>(glm::length(ponto - origem))));
        else
            acertos.emplace_back("none");
    }

    // With --json, the document is printed, including "rays" when a ray file was given. Otherwise,
    // with rays, only one line per ray is printed.
    if (op.json) {
        if (!op.raios.empty())
            doc["rays"] = acertos;
        std::cout << doc.dump(2) << '\n';
        return kSaidaOk;
    }
    if (!op.raios.empty()) {
        for (const std::string& a : acertos)
            std::cout << a << '\n';
        return kSaidaOk;
    }
    std::cout << "arquivo: " << op.arquivo << '\n'
              << "objetos de malha: " << malha->MeshObjectCount() << '\n'
              << "triângulos: " << malha->TriangleCount();
    if (malha->GetLoadInfo().PatchTriangles > 0)
        std::cout << " (" << malha->GetLoadInfo().PatchTriangles << " de superfícies curvas, nível "
                  << malha->GetLoadInfo().PatchLevel << ")";
    std::cout << '\n' << "grupos de faces: " << grupos << '\n' << "materiais: " << materiais.Count() << '\n';
    // The material list is read back from the JSON built above, so both output forms show the same
    // values.
    for (const json& m : doc["materials"])
        std::cout << "  " << m["name"].get<std::string>() << "  " << m["texture"].get<std::string>() << "  "
                  << (m["found"].get<bool>() ? "encontrada" : "ausente") << '\n';
    if (ator)
        std::cout << "animações: " << doc["animations"] << '\n';
    std::cout << "mapas de luz: " << mapasDeLuz.Count() << '\n'
              << Format("limites: (%g, %g, %g) a (%g, %g, %g)\n", static_cast<double>(caixa.min.x),
                        static_cast<double>(caixa.min.y), static_cast<double>(caixa.min.z),
                        static_cast<double>(caixa.max.x), static_cast<double>(caixa.max.y),
                        static_cast<double>(caixa.max.z))
              << Format("tempo de carga: %.1f ms\n", ms);
    return kSaidaOk;
}

} // namespace

// Parses the arguments and hands the filled Opcoes to Descrever. Only --rays and --patch-level
// take a value.
int ComandoMalha(std::span<const std::string> args)
{
    Opcoes op;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--json") {
            op.json = true;
        } else if (a == "--rays" && i + 1 < args.size()) {
            op.raios = args[++i];
        } else if (a == "--patch-level" && i + 1 < args.size()) {
            // atoi gives 0 for non-numeric text, so "--patch-level x" is rejected by the check
            // below.
            op.nivelCurvas = std::atoi(args[++i].c_str());
            if (op.nivelCurvas < 1) {
                std::cerr << "zun mesh: --patch-level pede um número de 1 a 64\n";
                return kSaidaUso;
            }
        } else if (op.arquivo.empty() && !a.empty() && a[0] != '-') {
            op.arquivo = a;
        } else {
            return kSaidaUso;
        }
    }
    if (op.arquivo.empty())
        return kSaidaUso;
    return Descrever(op);
}
