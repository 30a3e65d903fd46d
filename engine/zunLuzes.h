// Lights: one light source of the scene each, which the player can carry on its camera
// like a lamp and put back into the world.
#pragma once

#include "zunClasses.h"

class TZunLuz : public TZunLuzBase {
    ZUN_CLASSE(TZunLuz, &TZunLuzBase::Classe())
public:
    // Creates the light source under "DummyMisc" and applies the defaults.
    explicit TZunLuz(TZunGerenteBase* gerente);
    ~TZunLuz() override;

    TColorVector GetAmbiente() override;
    float GetAtenuacaoConstante() override;
    float GetAtenuacaoLinear() override;
    float GetAtenuacaoQuadratica() override;
    TColorVector GetDifusa() override;
    TAffineVector GetDirecao() override;
    bool GetAcesa() override;
    bool GetPresaAoJogador() override { return FPresaAoJogador; }
    scene::LightSource* GetFonteLuz() override { return FFonteLuz; }
    TAffineVector GetPosicao() override;
    float GetAnguloSpot() override;
    float GetExpoenteSpot() override;
    scene::TLightStyle GetEstilo() override;
    TAffineVector GetTopo() override;
    void SetAmbiente(const TColorVector& cor) override;
    void SetAtenuacaoConstante(float valor) override;
    void SetAtenuacaoLinear(float valor) override;
    void SetAtenuacaoQuadratica(float valor) override;
    void SetDifusa(const TColorVector& cor) override;
    void SetDirecao(const TAffineVector& v) override;
    void SetAcesa(bool valor) override;
    // True hangs the source under the player's camera at its origin; False on an
    // attached light leaves it in the world where the camera was.
    void SetPresaAoJogador(bool valor) override;
    // Replaces the reference only.
    void SetFonteLuz(scene::LightSource* fonte) override { FFonteLuz = fonte; }
    void SetPosicao(const TAffineVector& v) override;
    void SetAnguloSpot(float valor) override;
    void SetExpoenteSpot(float valor) override;
    void SetEstilo(scene::TLightStyle estilo) override;
    void SetTopo(const TAffineVector& v) override;
    void AplicarPadroes() override;

    bool FPresaAoJogador = false;
    scene::LightSource* FFonteLuz = nullptr;

private:
    // The source to read; a default one stands in when the reference was cleared.
    const scene::LightSource& Leitura() const;
};
