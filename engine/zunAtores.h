// Actor definitions (an animated model with named animations from further files), placed
// actors (a proxy node showing a definition with its own pose) and their owning lists.
#pragma once

#include "zunClasses.h"

#include <cstdint>
#include <string>
#include <vector>

class TZunDefAtor : public TZunDefAtorBase {
    ZUN_CLASSE(TZunDefAtor, &TZunDefAtorBase::Classe())
public:
    using TZunDefAtorBase::TZunDefAtorBase;
    ~TZunDefAtor() override;

    scene::Actor* GetActor() override;
    void GetEscala(TAffineVector& v) override;
    std::int16_t GetNumero() override { return FNumero; }
    std::string GetNome() override { return FNome; }
    // Empty for an index without an animation.
    std::string GetNomeAnimacao(int indice) override;
    std::string GetArquivo() override { return FArquivo; }
    std::string GetArquivoAnimacao(int indice) override;
    void SetEscala(const TAffineVector& v) override;
    void SetNumero(std::int16_t numero) override { FNumero = numero; }
    void SetNome(const std::string& nome) override { FNome = nome; }
    // Nothing for an index without an animation.
    void SetNomeAnimacao(int indice, const std::string& nome) override;
    // Only records the name; nothing is loaded.
    void SetArquivo(const std::string& arquivo) override { FArquivo = arquivo; }
    void SetArquivoAnimacao(int indice, const std::string& arquivo) override;
    // Appends the animations of a file under DirAtores, the first one named nome and kept
    // in place. Error 106 when the file is missing.
    void AdicionarAnimacao(const std::string& nome, const std::string& arquivo) override;
    // Loads the model standing z-up models upright; the node's animations go with it.
    void CarregarModelo(const std::string& arquivo) override;
    // Walks the (name, file) pairs once; empty pairs at the end until ReiniciarAnimacoes.
    void ProximaAnimacao(std::string& nome, std::string& arquivo) override;
    void ReiniciarAnimacoes() override { FIndiceAnimacao = 0; }

    scene::Actor* FActor = nullptr;
    std::string FArquivo;
    std::string FNome;
    std::int16_t FNumero = 0;
    // Indexed like the node's animations.
    std::vector<std::string> FArquivosAnimacao;
    int FIndiceAnimacao = 0;

private:
    int QuantidadeAnimacoes();
};

class TZunAtor : public TZunAtorBase {
    ZUN_CLASSE(TZunAtor, &TZunAtorBase::Classe())
public:
    using TZunAtorBase::TZunAtorBase;
    ~TZunAtor() override;

    scene::BaseSceneObject* GetObjetoCena() override;
    void SetObjetoCena(scene::BaseSceneObject* valor) override;
    bool PossuiObjetoCena() override;
    TZunDefAtorBase* GetDefinicao() override { return FDefinicao; }
    // Shows the definition's model, standing as its node stands; nil changes nothing.
    void SetDefinicao(TZunDefAtorBase* definicao) override;

    TZunDefAtorBase* FDefinicao = nullptr;
    scene::BaseSceneObject* FObjetoCena = nullptr;
};

class TZunDefAtorList : public TZunLista<TZunDefAtorBase> {};
class TZunAtorList : public TZunLista<TZunAtorBase> {};
