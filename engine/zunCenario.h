// The scenario: the level mesh, drawn as one mesh node, and the collision queries that
// ask the level first and the placed objects after it.
#pragma once

#include "zunClasses.h"

#include <string>

class TZunCenario : public TZunCenarioBase {
    ZUN_CLASSE(TZunCenario, &TZunCenarioBase::Classe())
public:
    using TZunCenarioBase::TZunCenarioBase;
    ~TZunCenario() override;

    void GetEscala(TAffineVector& v) override;
    scene::FreeForm* GetMalha() override;
    std::string GetArquivo() override { return FArquivo; }
    void SetEscala(const TAffineVector& v) override;
    void SetMalha(scene::FreeForm* malha) override;
    void SetArquivo(const std::string& arquivo) override { FArquivo = arquivo; }
    void Carregar(const std::string& arquivo) override;
    void Descarregar() override;
    bool IntersectaRaio(const TVector& inicio, const TVector& vetor, TVector* ponto) override;
    bool IntersectaEsfera(const TVector& inicio, const TVector& vetor, float distancia, float raio,
                          TVector* ponto) override;
    bool IntersectaCaixa(const TVector& posicao, const TAABB& caixa, const TMatrix& matrizObj,
                         const TMatrix& matrizObjInv, TAffineVectorList* triangulos) override;

    scene::FreeForm* FMalha = nullptr;
    std::string FArquivo;

private:
    // The level answers queries only while a load's octree is in place.
    bool NivelParticipa() const;
};
