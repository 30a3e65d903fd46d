// Object definitions (a mesh or a sprite model shared by many placed objects), placed
// objects (a proxy node drawing a definition with its own pose) and their owning lists.
#pragma once

#include "zunClasses.h"

#include <cstdint>
#include <string>

// A mesh read from a model file.
class TZunDefObjetoFreeForm : public TZunDefObjetoBase {
    ZUN_CLASSE(TZunDefObjetoFreeForm, &TZunDefObjetoBase::Classe())
public:
    using TZunDefObjetoBase::TZunDefObjetoBase;
    ~TZunDefObjetoFreeForm() override;

    scene::BaseSceneObject* GetObjetoCena() override;
    void SetObjetoCena(scene::BaseSceneObject* valor) override;
    void CarregarModelo(const std::string& arquivo) override;
    bool IntersectaCaixa(const TAABB& caixa, const TMatrix& matrizObj, const TMatrix& matrizObjInv,
                         TAffineVectorList* triangulos) override;
    bool EhSprite() override { return false; }

    // Nil until first needed. Another node may stand in for it (write ObjetoCena); then
    // it is only a mesh when it is one.
    scene::BaseSceneObject* FMalha = nullptr;
};

// A flat sprite carrying a texture read from a picture.
class TZunDefObjetoSprite : public TZunDefObjetoBase {
    ZUN_CLASSE(TZunDefObjetoSprite, &TZunDefObjetoBase::Classe())
public:
    using TZunDefObjetoBase::TZunDefObjetoBase;
    ~TZunDefObjetoSprite() override;

    scene::BaseSceneObject* GetObjetoCena() override;
    void SetObjetoCena(scene::BaseSceneObject* valor) override;
    void CarregarModelo(const std::string& arquivo) override;
    bool IntersectaCaixa(const TAABB& caixa, const TMatrix& matrizObj, const TMatrix& matrizObjInv,
                         TAffineVectorList* triangulos) override;
    bool EhSprite() override { return true; }

    scene::BaseSceneObject* FSprite = nullptr;
};

// One appearance of a definition in the world.
class TZunObjeto : public TZunObjetoBase {
    ZUN_CLASSE(TZunObjeto, &TZunObjetoBase::Classe())
public:
    using TZunObjetoBase::TZunObjetoBase;
    ~TZunObjeto() override;

    scene::BaseSceneObject* GetObjetoCena() override;
    void SetObjetoCena(scene::BaseSceneObject* valor) override;
    bool PossuiObjetoCena() override;
    TZunDefObjetoBase* GetDefinicao() override { return FDefinicao; }
    void SetDefinicao(TZunDefObjetoBase* definicao) override;
    void DefinirDefinicaoPorNome(const std::string& nome) override;
    void CarregarDefinicao(const std::string& nome, const std::string& arquivo, std::uint8_t tipo) override;
    // Slides along the axis of the code (0-8); codes 2, 5 and 7 stay put.
    void Mover(std::uint8_t eixo, float distancia) override;
    // Turns by angulo degrees: in place for codes 2, 5, 7, else about a hinge at the
    // model's unscaled extent.
    void Rotacionar(std::uint8_t eixo, float angulo) override;
    bool IntersectaCaixa(const TAABB& caixa, const TMatrix& matrizObj, const TMatrix& matrizObjInv,
                         TAffineVectorList* triangulos) override;

    TZunDefObjetoBase* FDefinicao = nullptr;
    scene::BaseSceneObject* FObjetoCena = nullptr;
};

class TZunDefObjList : public TZunLista<TZunDefObjetoBase> {};
class TZunObjetoList : public TZunLista<TZunObjetoBase> {};
