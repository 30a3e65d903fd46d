/*
 * Reads and writes the settings file as Windows-1252 text. Reading decodes the whole file and then
 * splits it into lines; writing encodes each line, ends it with CR LF and replaces the file in one
 * step.
 */
#include "ArquivoConfig.h"

#include "Cp1252.h"

#include <QFile>
#include <QSaveFile>

#include <stdexcept>

QStringList DividirLinhas(const QString& texto)
{
    QStringList linhas;
    QString atual;
    for (qsizetype i = 0; i < texto.size(); ++i) {
        const QChar c = texto[i];
        if (c == u'\r' || c == u'\n') {
            linhas.push_back(atual);
            atual.clear();
            // CR LF counts as one break; e.g. "a\r\nb\n\nc" gives "a", "b", "", "c".
            if (c == u'\r' && i + 1 < texto.size() && texto[i + 1] == u'\n')
                ++i;
        } else {
            atual += c;
        }
    }
    // A last line with no break after it is kept, while "a\n" gives just "a".
    if (!atual.isEmpty())
        linhas.push_back(atual);
    return linhas;
}

QStringList LerArquivoConfig(const QString& caminho)
{
    QFile f(caminho);
    // A missing file also fails here and raises.
    if (!f.open(QIODevice::ReadOnly))
        throw std::runtime_error("Não foi possível abrir o arquivo \"" + caminho.toStdString() + "\": " +
                                 f.errorString().toStdString());
    const QByteArray bytes = f.readAll();
    return DividirLinhas(QString::fromStdString(Cp1252ToUtf8(std::string_view(bytes.constData(), bytes.size()))));
}

namespace {

std::string ParaCp1252(const QString& texto)
{
    std::string saida;
    const std::string utf8 = texto.toStdString();
    std::string convertido;
    if (Utf8ToCp1252(utf8, convertido))
        return convertido;
    // Character by character, so only what the code page lacks is lost.
    for (const uint cp : texto.toUcs4()) {
        const std::string um = QString::fromUcs4(reinterpret_cast<const char32_t*>(&cp), 1).toStdString();
        // A code point the code page lacks becomes one "?"; e.g. "a✓" gives "a?".
        saida += Utf8ToCp1252(um, convertido) ? convertido : std::string("?");
    }
    return saida;
}

} // namespace

void GravarArquivoConfig(const QString& caminho, const QStringList& linhas)
{
    std::string bytes;
    for (const QString& l : linhas)
        bytes += ParaCp1252(l) + "\r\n";
    // QSaveFile writes to a temporary file that commit puts in place, so a failed or short write
    // leaves the old file as it was.
    QSaveFile f(caminho);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes.data(), static_cast<qint64>(bytes.size())) != static_cast<qint64>(bytes.size()) ||
        !f.commit())
        throw std::runtime_error("Não foi possível gravar o arquivo \"" + caminho.toStdString() + "\": " +
                                 f.errorString().toStdString());
}

QString LinhaOuVazia(const QStringList& linhas, int i) { return i >= 0 && i < linhas.size() ? linhas[i] : QString(); }
