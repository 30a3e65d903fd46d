/*
 * Runs TNavegador against pages served by a local ServidorHttp. The fixture hooks the three
 * download callbacks and records each one as an event, so a test can read the sequence as a string
 * of letters and wait until the last one is a completion. The tests cover a full download,
 * following a relative link, stopping during a download or while idle, and failures, which must
 * still leave a page and a completion.
 */
#include "Navegador.h"
#include "ServidorHttp.h"

#include <gtest/gtest.h>

#include <QTextDocument>

namespace {

struct Evento {
    char tipo; // b begin, p progress, c complete
    int progresso = 0;
    int maximo = 0;
};

class Navegador : public ::testing::Test {
protected:
    Navegador()
    {
        // The callbacks ignore the sender widget; a progress event keeps both the bytes so far and
        // the total.
        nav.OnDownloadBegin = [this](QWidget*) { eventos.push_back({'b'}); };
        nav.OnDownloadComplete = [this](QWidget*) { eventos.push_back({'c'}); };
        nav.OnProgressChange = [this](QWidget*, int p, int m) { eventos.push_back({'p', p, m}); };
    }
    // Used as the end condition for waits: true only once a completion has arrived.
    bool Terminou() { return !eventos.empty() && eventos.back().tipo == 'c'; }
    std::string Tipos()
    {
        std::string s;
        for (const Evento& e : eventos)
            s += e.tipo;
        return s;
    }

    ServidorHttp servidor;
    TNavegador nav;
    std::vector<Evento> eventos;
};

// Title and body are UTF-8 bytes; the script would write SCRIPT-RODOU if it ran, and the link is
// relative to this page.
const QByteArray kInstrucoes = "<html><head><title>Instru\xC3\xA7\xC3\xB5" "es</title>"
                               "<meta charset=\"utf-8\"><script>document.write('SCRIPT-RODOU')</script></head>"
                               "<body><h1>Como jogar</h1><p>Use as setas.</p>"
                               "<a href=\"lnk100.htm\">pasta</a></body></html>";
const QByteArray kLink = "<html><body><p>P\xC3\xA1gina da pasta</p></body></html>";

} // namespace

TEST_F(Navegador, PageDownloadReportsBeginProgressAndCompletion)
{
    ASSERT_GT(servidor.Porta(), 0);
    servidor.Arquivo("/orvel/instr.htm", kInstrucoes);
    nav.Navigate(servidor.Url("/orvel/instr.htm"));
    // Begin fires synchronously inside Navigate, before any reply.
    ASSERT_EQ(Tipos(), "b"); // begun at once
    ASSERT_TRUE(EsperarAte([this] { return Terminou(); }));
    const std::string tipos = Tipos();
    EXPECT_EQ(tipos.front(), 'b');
    EXPECT_EQ(tipos.back(), 'c');
    EXPECT_EQ(std::count(tipos.begin(), tipos.end(), 'c'), 1);
    // The last progress reports the whole page out of its size.
    const auto ultimo = std::find_if(eventos.rbegin(), eventos.rend(), [](const Evento& e) { return e.tipo == 'p'; });
    ASSERT_NE(ultimo, eventos.rend());
    EXPECT_EQ(ultimo->progresso, kInstrucoes.size());
    EXPECT_EQ(ultimo->maximo, kInstrucoes.size());
    const QString texto = nav.document()->toPlainText();
    EXPECT_TRUE(texto.contains(QStringLiteral("Como jogar"))) << texto.toStdString();
    // The script is neither run nor shown as text.
    EXPECT_FALSE(texto.contains(QStringLiteral("SCRIPT-RODOU"))) << texto.toStdString();
    EXPECT_FALSE(texto.contains(QStringLiteral("document.write"))) << texto.toStdString();
}

TEST_F(Navegador, LinksOpenInTheSameViewer)
{
    servidor.Arquivo("/orvel/instr.htm", kInstrucoes);
    servidor.Arquivo("/orvel/lnk100.htm", kLink);
    nav.Navigate(servidor.Url("/orvel/instr.htm"));
    ASSERT_TRUE(EsperarAte([this] { return Terminou(); }));
    eventos.clear();
    // The signal is emitted as a click would emit it; the relative lnk100.htm resolves against
    // instr.htm's address.
    emit nav.anchorClicked(QUrl(QStringLiteral("lnk100.htm")));
    ASSERT_TRUE(EsperarAte([this] { return Terminou(); }));
    EXPECT_EQ(nav.Endereco(), QUrl(servidor.Url("/orvel/lnk100.htm")));
    EXPECT_TRUE(nav.document()->toPlainText().contains(QStringLiteral("Página da pasta")));
}

TEST_F(Navegador, StopEndsTheDownloadAndDoesNothingWhenIdle)
{
    // Stop on an idle viewer sends no events.
    nav.Stop();
    EXPECT_TRUE(eventos.empty());
    servidor.Arquivo("/orvel/instr.htm", kInstrucoes);
    nav.Navigate(servidor.Url("/orvel/instr.htm"));
    // Stopping right after Navigate sends the completion synchronously, so the events are exactly
    // begin then complete.
    nav.Stop();
    EXPECT_EQ(Tipos(), "bc");
    EXPECT_FALSE(nav.Ocupado());
    QCoreApplication::processEvents();
    EXPECT_EQ(Tipos(), "bc"); // the aborted reply reports nothing more
}

TEST_F(Navegador, FailuresShowAPageAndStillComplete)
{
    // A path the server does not have still gives some page text and a completion.
    nav.Navigate(servidor.Url("/nao/existe.htm"));
    ASSERT_TRUE(EsperarAte([this] { return Terminou(); }));
    EXPECT_FALSE(nav.document()->toPlainText().isEmpty());

    // A page cannot send the viewer to local files.
    eventos.clear();
    // A file URL starts no download, so no events arrive; an error page is shown instead.
    nav.Navigate(QStringLiteral("file:///etc/hostname"));
    EXPECT_TRUE(eventos.empty());
    EXPECT_TRUE(nav.document()->toPlainText().contains(QStringLiteral("Não foi possível abrir a página")));
}
