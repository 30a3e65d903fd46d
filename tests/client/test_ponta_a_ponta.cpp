// The orvel binary on a built world, driven by a script on a real (virtual) display: the
// title page, the world map, the 3D view, a click on an object and a drag of it, with the
// screen's pictures checked for the skin's outline and a drawn world.
#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>

namespace {

struct Execucao {
    int saida = -1;
    QString texto;
};

Execucao Rodar(const QString& roteiro, const QString& pasta)
{
    QTemporaryDir dir;
    const QString arquivo = dir.filePath("roteiro.txt");
    QFile f(arquivo);
    f.open(QIODevice::WriteOnly);
    f.write(roteiro.toUtf8());
    f.close();
    QProcess p;
    p.setWorkingDirectory(pasta);
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QStringLiteral(ORVEL_BINARIO), {"--script", arquivo});
    p.waitForFinished(240000);
    return {p.exitCode(), QString::fromUtf8(p.readAll())};
}

// Pixels of the screen grab that are the skin's own where the skin is drawn, and not the
// skin's magenta where it is cut away.
void ConfereContorno(const QImage& tela, const QImage& pele)
{
    ASSERT_EQ(tela.size(), pele.size());
    int cortados = 0, foraDoContorno = 0, dentro = 0, iguais = 0;
    for (int y = 0; y < pele.height(); y += 3)
        for (int x = 0; x < pele.width(); x += 3) {
            const bool corte = (pele.pixel(x, y) | 0xFF000000) == 0xFFFF00FF;
            const QRgb t = tela.pixel(x, y) | 0xFF000000;
            if (corte) {
                ++cortados;
                foraDoContorno += t != 0xFFFF00FF;
            } else if (x > 30 && x < 700 && y > 3 && y < 12) {
                // The strip of bare skin along the top, above every control.
                ++dentro;
                iguais += t == (pele.pixel(x, y) | 0xFF000000);
            }
        }
    EXPECT_GT(cortados, 50);
    EXPECT_EQ(foraDoContorno, cortados);
    EXPECT_GT(dentro, 0);
    EXPECT_GT(iguais * 10, dentro * 9);
}

} // namespace

TEST(PontaAPonta, TitleMapViewClickAndDragOnTheBuiltWorld)
{
    QTemporaryDir saida;
    const QString titulo = saida.filePath("titulo.png"), mapa = saida.filePath("mapa.png"),
                  visor = saida.filePath("visor.png"), janela = saida.filePath("janela.png");
    const QString roteiro = QStringLiteral(
                                "wait 300\n"
                                "screen %1\n"
                                "click Bt6\n"
                                "wait 200\n"
                                "screen %2\n"
                                "click Pos1\n"
                                "frames 5\n"
                                "screen %3\n"
                                "shot %4\n"
                                "state\n"
                                "press viewer 292 159\n"
                                "move viewer 292 150\n"
                                "move viewer 292 140\n"
                                "move viewer 292 130\n"
                                "release viewer 292 130\n"
                                "frames 2\n"
                                "state\n"
                                "quit\n")
                                .arg(titulo, mapa, visor, janela);
    const Execucao r = Rodar(roteiro, QStringLiteral(ORVEL_PASTA_MUNDO));
    ASSERT_EQ(r.saida, 0) << r.texto.toStdString();
    EXPECT_FALSE(r.texto.contains(QStringLiteral("error"))) << r.texto.toStdString();
    EXPECT_TRUE(r.texto.contains(QStringLiteral("state Abook1=1 Abook=0 cadencer=on"))) << r.texto.toStdString();
    EXPECT_TRUE(r.texto.contains(QStringLiteral("memo1 Ok!")));
    EXPECT_TRUE(r.texto.contains(QStringLiteral("memo1 Carregando cenário. Aguarde!")));
    EXPECT_TRUE(r.texto.contains(QStringLiteral("label Label13=pm1"))) << r.texto.toStdString();
    EXPECT_TRUE(r.texto.contains(QStringLiteral("part pm1=15"))) << r.texto.toStdString();
    EXPECT_TRUE(r.texto.contains(QStringLiteral("window 192 109 780 460")));

    const QImage pele(QStringLiteral(ORVEL_PASTA_FIGURAS "/pele.bmp"));
    ASSERT_FALSE(pele.isNull());
    for (const QString& arquivo : {titulo, mapa, visor}) {
        SCOPED_TRACE(arquivo.toStdString());
        const QImage tela(arquivo);
        ASSERT_FALSE(tela.isNull());
        ConfereContorno(tela, pele);
    }

    // The 3D view shows a world: many colours, not one background.
    const QImage tela(visor);
    QSet<QRgb> cores;
    for (int y = 30; y < 330; y += 4)
        for (int x = 185; x < 750; x += 4)
            cores.insert(tela.pixel(x, y) & 0xFFF0F0F0);
    EXPECT_GT(cores.size(), 40);
    // The title and the map differ where the main page is.
    EXPECT_NE(QImage(titulo).copy(175, 23, 582, 316), QImage(mapa).copy(175, 23, 582, 316));

    // The window's own picture is transparent exactly where the skin is cut away.
    const QImage propria(janela);
    ASSERT_EQ(propria.size(), pele.size());
    EXPECT_EQ(qAlpha(propria.pixel(0, 0)), 0);
    EXPECT_EQ(qAlpha(propria.pixel(400, 200)), 255);
}
