/*
 * Checks the settings-file helpers end to end. DividirLinhas splits text into lines,
 * GravarArquivoConfig writes a list of lines to disk and LerArquivoConfig reads them back, with
 * LinhaOuVazia giving a default for absent lines. Each file test works in its own QTemporaryDir,
 * so nothing outlives the test. The two local helpers move raw bytes, so the encoding and line
 * endings on disk can be compared exactly.
 */
#include "ArquivoConfig.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <stdexcept>

namespace {

// Returns the raw bytes so the test sees the on-disk encoding; a failed open is recorded as a
// non-fatal failure.
QByteArray Ler(const QString& caminho)
{
    QFile f(caminho);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    return f.readAll();
}

// Writes the bytes exactly as given, with no encoding or line-ending change, so a test can set up
// files the writer itself would never produce.
void Escrever(const QString& caminho, const QByteArray& bytes)
{
    QFile f(caminho);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

} // namespace

TEST(ArquivoConfig, LinesAreSplitAtAnyOfTheThreeBreaks)
{
    struct Caso {
        const char* texto;
        QStringList linhas;
    };
    // A trailing break adds no empty line and "\r\n" counts as one break, but "\r\r" and "\n\r\n"
    // each leave an empty line between a and b.
    const Caso casos[] = {
        {"", {}},
        {"a", {"a"}},
        {"a\r\nb\r\nc\r\n", {"a", "b", "c"}},
        {"a\nb\rc", {"a", "b", "c"}},
        {"\r\n\r\n\r\n", {"", "", ""}},
        {"a\r\rb", {"a", "", "b"}},
        {"a\n\r\nb", {"a", "", "b"}},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(DividirLinhas(QString::fromUtf8(c.texto)), c.linhas) << c.texto;
}

TEST(ArquivoConfig, RoundTripKeepsThreeLinesInWindows1252WithCrLf)
{
    QTemporaryDir dir;
    const QString caminho = dir.filePath("orvel.ini");
    // The middle line is empty, as the window stores it; é must come out as the single
    // Windows-1252 byte 0xE9, and every line, the last included, ends in CR LF.
    GravarArquivoConfig(caminho, {QStringLiteral("Zé"), QString(), QStringLiteral("usina.orvel.net.br")});
    EXPECT_EQ(Ler(caminho), QByteArray("Z\xE9\r\n\r\nusina.orvel.net.br\r\n"));
    EXPECT_EQ(LerArquivoConfig(caminho), (QStringList{QStringLiteral("Zé"), QString(), QStringLiteral("usina.orvel.net.br")}));
}

TEST(ArquivoConfig, CharacterTheCodePageLacksBecomesQuestionMark)
{
    QTemporaryDir dir;
    const QString caminho = dir.filePath("orvel.ini");
    // € exists in Windows-1252 as byte 0x80, but 日 has no byte there, so only 日 is replaced by
    // '?'.
    GravarArquivoConfig(caminho, {QStringLiteral("a€日b"), QStringLiteral("x"), QStringLiteral("y")});
    EXPECT_EQ(Ler(caminho), QByteArray("a\x80?b\r\nx\r\ny\r\n"));
}

TEST(ArquivoConfig, ShortAndLongFilesGiveEmptyOrExtraLines)
{
    QTemporaryDir dir;
    const QString caminho = dir.filePath("orvel.ini");
    // One line and no break: indexes 1 and 2 must come back empty rather than failing.
    Escrever(caminho, "apelido");
    const QStringList curtas = LerArquivoConfig(caminho);
    EXPECT_EQ(LinhaOuVazia(curtas, 0), QStringLiteral("apelido"));
    EXPECT_EQ(LinhaOuVazia(curtas, 1), QString());
    EXPECT_EQ(LinhaOuVazia(curtas, 2), QString());

    // Five lines are all kept; reading does not cut the list to three.
    Escrever(caminho, "1\n2\n3\n4\n5\n");
    EXPECT_EQ(LerArquivoConfig(caminho).size(), 5);
    EXPECT_EQ(LinhaOuVazia(LerArquivoConfig(caminho), 2), QStringLiteral("3"));
}

TEST(ArquivoConfig, UnwritableOrUnreadableFileRaisesNamingIt)
{
    QTemporaryDir dir;
    // The folder nada is never created, so writing must throw a message that holds the path, and
    // reading must throw too.
    const QString naoExiste = dir.filePath("nada/orvel.ini");
    try {
        GravarArquivoConfig(naoExiste, {"a", "b", "c"});
        FAIL() << "no error";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("nada/orvel.ini"), std::string::npos) << e.what();
    }
    EXPECT_THROW(LerArquivoConfig(naoExiste), std::runtime_error);
}
