// The player: the avatar the user walks the world with. A body node carries the camera;
// the manager's navigators move the body and pitch the camera.
#pragma once

#include "zunClasses.h"

#include <cstdint>
#include <string>

// Geometry on a triangle list (three points per triangle).
// The nearest triangle the ray from origem along direcao meets in front of it.
bool LancarRaio(const TAffineVectorList& T, const TAffineVector& origem, const TAffineVector& direcao, int& indice);
// The largest y of triangle k.
float AlturaMaxima(const TAffineVectorList& T, int k);
// The sum of the face normals that point against direcao.
TAffineVector SomarNormaisContra(const TAffineVectorList& T, const TAffineVector& direcao);

class TZunJogador : public TZunJogadorBase {
    ZUN_CLASSE(TZunJogador, &TZunJogadorBase::Classe())
public:
    using TZunJogadorBase::TZunJogadorBase;
    // Frees the wire sphere and the body (with the camera and any lamps on it) while the
    // scene still holds the body.
    ~TZunJogador() override;

    TAABB GetCaixaColisao() override { return FCaixaColisao; }
    float GetAlturaCamera() override { return FAlturaCamera; }
    float GetValorReservado() override { return FValorReservado; }
    float GetGravidade() override { return FForcaPulo; }
    TAffineVector GetDirecao() override;
    scene::BaseSceneObject* GetCorpo() override;
    std::int16_t GetCodigoReservado() override { return 0; }
    bool GetCameraExterna() override { return FCameraExterna; }
    bool GetVistaTraseira() override { return FVistaTraseira; }
    bool GetMostrarEsfera() override { return FMostrarEsfera; }
    std::string GetNome() override { return FNome; }
    TAffineVector GetPosicao() override;
    float GetRaio() override { return FRaio; }
    TAffineVector GetTopo() override;
    float GetVelocidade() override { return FVelocidade; }
    void SetCaixaColisao(const TAABB& caixa) override { FCaixaColisao = caixa; }
    void SetAlturaCamera(float valor) override;
    void SetValorReservado(float valor) override { FValorReservado = valor; }
    void SetGravidade(float valor) override;
    void SetDirecao(const TAffineVector& v) override;
    void SetCodigoReservado(std::int16_t /*valor*/) override {}
    // Takes effect at the next Inicializar.
    void SetCameraExterna(bool valor) override { FCameraExterna = valor; }
    void SetVistaTraseira(bool valor) override;
    void SetMostrarEsfera(bool valor) override;
    void SetNome(const std::string& nome) override { FNome = nome; }
    void SetPosicao(const TAffineVector& v) override;
    void SetRaio(float valor) override;
    void SetTopo(const TAffineVector& v) override;
    void SetVelocidade(float valor) override { FVelocidade = valor; }
    void SoltarLuz(TZunLuzBase* luz) override;
    void IrParaObjeto(TZunObjetoBase* objeto) override;
    void PrenderLuz(TZunLuzBase* luz) override;
    void Progredir(double deltaTime) override;
    void Inicializar() override;
    void TrazerObjeto(TZunObjetoBase* objeto) override;

    // The camera, created under the body on first call.
    scene::Camera* CameraJogador();
    // Elementary moves through the manager's NavJogador, each reported to AoMoverJogador.
    void MoverFrente(float Distancia);
    void MoverLado(float Distancia);
    void MoverVertical(float Distancia);
    // The keyboard controls of one frame.
    void ProcessarTeclado(double deltaTime);
    // Checks the body's new position against the level and the placed objects; may step
    // up or slide instead. False: the caller undoes the move.
    bool ValidarMovimento(bool PodeSubir, bool PodeDeslizar, double deltaTime, const TAffineVector& PosicaoAnterior);

    TAABB FCaixaColisao;
    float FAlturaCamera = 0.0f;
    float FValorReservado = 0.0f;
    float FForcaPulo = 0.0f;
    float FForcaQueda = 0.0f;
    bool FCameraExterna = false;
    bool FVistaTraseira = false;
    bool FMostrarEsfera = false;
    std::string FNome;
    float FVelocidade = 0.0f;
    float FRaio = 0.0f;
    scene::Camera* FCamera = nullptr;
    scene::DummyCube* FCorpo = nullptr;
    scene::Sphere* FEsfera = nullptr;
    float FFase = 0.0f;

protected:
    // The body, created on first use.
    scene::DummyCube* Corpo();
    void AvisarMovimento();
};
