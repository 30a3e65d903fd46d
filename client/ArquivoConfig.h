// The settings file "orvel.ini": text lines in Windows-1252.
#pragma once

#include <QString>
#include <QStringList>

inline constexpr const char* kArquivoConfig = "orvel.ini";

// Splits text at CR, LF or CR LF; a break at the very end starts no further line.
QStringList DividirLinhas(const QString& texto);

// The file's lines, decoded from Windows-1252. Raises std::runtime_error naming the file
// when it exists but cannot be read.
QStringList LerArquivoConfig(const QString& caminho);

// Each line followed by CR LF, in Windows-1252 (a character it lacks becomes "?"),
// replacing the file. Raises std::runtime_error naming the file when it cannot be written.
void GravarArquivoConfig(const QString& caminho, const QStringList& linhas);

// Line i of the list, or an empty text when the list is shorter.
QString LinhaOuVazia(const QStringList& linhas, int i);
