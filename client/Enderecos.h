// Addresses of the web pages, built from the web host typed in the settings page.
#pragma once

#include <QString>

#include <array>

// Shown in the "Web:" box until the settings file says otherwise.
inline constexpr const char* kHostWebPadrao = "www.orvel.net.br";
// Pieces of host names whose sites keep the pages under a prefix (MontarUrl).
inline constexpr std::array<const char*, 3> kFragmentosHost{"orvel.net.br", "usina.orvel", "zodu."};

inline constexpr const char* kPaginaInstrucoes = "/orvel/instr.htm";
inline constexpr const char* kPaginaLink = "/orvel/lnk100.htm";

// "http://" + host, then one prefix for each fragment the host contains (case-sensitive).
QString MontarUrl(const QString& host, const std::array<const char*, 3>& fragmentos = kFragmentosHost);
