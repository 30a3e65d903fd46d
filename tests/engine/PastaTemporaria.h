// Test fixture: a fresh folder per test for map files, and the current directory put
// back afterwards (loading a map changes it).
#pragma once

#include "MapJson.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

class PastaTemporaria : public ::testing::Test {
protected:
    void SetUp() override
    {
        FOriginal = std::filesystem::current_path();
        std::random_device rd;
        FPasta = std::filesystem::temp_directory_path() / ("zun-teste-" + std::to_string(rd()));
        std::filesystem::create_directories(FPasta);
    }
    void TearDown() override
    {
        std::filesystem::current_path(FOriginal);
        std::error_code ec;
        std::filesystem::remove_all(FPasta, ec);
    }

    std::string Caminho(const std::string& nome) const { return (FPasta / nome).string(); }

    std::string EscreverBytes(const std::vector<std::uint8_t>& bytes, const std::string& nome = "mapa.zun")
    {
        const auto caminho = FPasta / nome;
        std::filesystem::create_directories(caminho.parent_path());
        std::ofstream(caminho, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        return caminho.string();
    }
    std::string EscreverMapa(const nlohmann::json& fonte, const std::string& nome = "mapa.zun")
    {
        return EscreverBytes(zunmap::Build(fonte), nome);
    }
    // An empty file standing in for a model the map names.
    void Tocar(const std::string& nome) { EscreverBytes({}, nome); }

    std::filesystem::path FOriginal;
    std::filesystem::path FPasta;
};
