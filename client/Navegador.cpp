/*
 * Fetches one page at a time, tracked in FResposta, and shows it as HTML, plain text or a single
 * image. Images a page refers to are fetched on demand through loadResource, cached in FImagens by
 * resolved address and added to the document as they arrive. Replies from a stopped or replaced
 * fetch are ignored because they no longer match FResposta.
 */
#include "Navegador.h"

#include <QNetworkReply>
#include <QNetworkRequest>
#include <QScrollBar>
#include <QStringDecoder>
#include <QTextDocument>

#include <algorithm>
#include <climits>

namespace {

bool EnderecoPermitido(const QUrl& url)
{
    const QString esquema = url.scheme().toLower();
    return url.isValid() && (esquema == u"http" || esquema == u"https") && !url.host().isEmpty();
}

// Qt reports an unknown total as -1, which becomes 0; counts above the int range become INT_MAX.
int ParaInt(qint64 v) { return static_cast<int>(std::clamp<qint64>(v, 0, INT_MAX)); }

} // namespace

TNavegador::TNavegador(QWidget* parent) : QTextBrowser(parent)
{
    setOpenLinks(false);
    setOpenExternalLinks(false);
    FRede.setRedirectPolicy(QNetworkRequest::NoLessSafeRedirectPolicy);
    connect(this, &QTextBrowser::anchorClicked, this, &TNavegador::LinkClicado);
}

TNavegador::~TNavegador()
{
    // No event reaches a window that is going away.
    OnDownloadBegin = nullptr;
    OnDownloadComplete = nullptr;
    OnProgressChange = nullptr;
    if (FResposta)
        FResposta->abort();
    for (const QPointer<QNetworkReply>& r : FBuscasImagem)
        if (r)
            r->abort();
}

void TNavegador::Navigate(const QString& url)
{
    Stop();
    const QUrl endereco = QUrl::fromUserInput(url);
    FEndereco = endereco;
    FImagens.clear();
    // A refused address shows the failure page without firing the begin or complete callbacks.
    if (!EnderecoPermitido(endereco)) {
        MostrarFalha(endereco, QStringLiteral("Endereço inválido ou não permitido."));
        return;
    }
    if (OnDownloadBegin)
        OnDownloadBegin(this);
    QNetworkRequest pedido(endereco);
    pedido.setHeader(QNetworkRequest::UserAgentHeader, QStringLiteral("Orvel/0.2"));
    QNetworkReply* resposta = FRede.get(pedido);
    FResposta = resposta;
    connect(resposta, &QNetworkReply::downloadProgress, this, [this, resposta](qint64 recebidos, qint64 total) {
        // Progress from a reply that is no longer current is dropped.
        if (resposta == FResposta && OnProgressChange)
            OnProgressChange(this, ParaInt(recebidos), ParaInt(total));
    });
    connect(resposta, &QNetworkReply::finished, this, [this, resposta] { PaginaRecebida(resposta); });
}

void TNavegador::Stop()
{
    for (const QPointer<QNetworkReply>& r : FBuscasImagem)
        if (r)
            r->abort();
    FBuscasImagem.clear();
    if (QNetworkReply* r = FResposta) {
        // Cleared before abort, which emits finished, so PaginaRecebida treats the reply as stale;
        // the complete callback comes from Concluir here instead.
        FResposta = nullptr;
        r->abort();
        r->deleteLater();
        Concluir();
    }
}

void TNavegador::Concluir()
{
    if (OnDownloadComplete)
        OnDownloadComplete(this);
}

void TNavegador::PaginaRecebida(QNetworkReply* resposta)
{
    resposta->deleteLater();
    if (resposta != FResposta)
        return; // stopped, or replaced by a newer navigation
    FResposta = nullptr;
    // After redirects this is the final address, the base for relative links and images.
    const QUrl base = resposta->url();
    FEndereco = base;
    const QByteArray dados = resposta->isOpen() ? resposta->readAll() : QByteArray();
    const QString tipo = resposta->header(QNetworkRequest::ContentTypeHeader).toString().toLower();
    // An error that still has a body, such as a server's error page, shows that body.
    if (resposta->error() != QNetworkReply::NoError && dados.isEmpty()) {
        MostrarFalha(base, resposta->errorString());
    } else if (tipo.startsWith(u"image/")) {
        // Cached so loadResource serves the img tag from memory instead of fetching it again.
        FImagens.insert(base, QImage::fromData(dados));
        document()->setBaseUrl(base);
        setHtml(QStringLiteral("<img src=\"%1\">").arg(base.toString().toHtmlEscaped()));
    } else if (tipo.startsWith(u"text/plain")) {
        QStringDecoder decodificador = QStringDecoder::decoderForHtml(dados);
        // An invalid decoder falls back to Latin-1.
        setPlainText(decodificador.isValid() ? decodificador.decode(dados) : QString::fromLatin1(dados));
    } else {
        QStringDecoder decodificador = QStringDecoder::decoderForHtml(dados);
        const QString html = decodificador.isValid() ? decodificador.decode(dados) : QString::fromLatin1(dados);
        document()->setBaseUrl(base);
        setHtml(html);
    }
    Concluir();
}

void TNavegador::MostrarFalha(const QUrl& url, const QString& motivo)
{
    setHtml(QStringLiteral("<h3>Não foi possível abrir a página</h3><p>%1</p><p><i>%2</i></p>")
                .arg(url.toString().toHtmlEscaped(), motivo.toHtmlEscaped()));
}

void TNavegador::LinkClicado(const QUrl& link)
{
    // A link to an anchor in the current page scrolls instead of fetching.
    if (link.isRelative() && link.path().isEmpty() && link.hasFragment()) {
        scrollToAnchor(link.fragment());
        return;
    }
    // Resolved against the current page so relative links work; Navigate then applies the
    // http/https check.
    Navigate(FEndereco.resolved(link).toString());
}

QVariant TNavegador::loadResource(int type, const QUrl& name)
{
    // Only images are fetched; style sheets and other resources of a page stay unloaded.
    if (type != QTextDocument::ImageResource)
        return {};
    const QUrl endereco = FEndereco.resolved(name);
    // An empty image here means the fetch is pending or has failed, so it is not repeated.
    if (auto it = FImagens.constFind(endereco); it != FImagens.constEnd())
        return *it;
    if (!EnderecoPermitido(endereco))
        return {};
    FImagens.insert(endereco, QImage()); // asked for once
    QNetworkReply* resposta = FRede.get(QNetworkRequest(endereco));
    FBuscasImagem.push_back(resposta);
    connect(resposta, &QNetworkReply::finished, this,
            [this, resposta, endereco, name] { ImagemRecebida(resposta, endereco, name); });
    return {};
}

void TNavegador::ImagemRecebida(QNetworkReply* resposta, const QUrl& endereco, const QUrl& nome)
{
    resposta->deleteLater();
    FBuscasImagem.removeAll(resposta);
    // Navigate clears FImagens, so an image for a page the viewer has left is dropped.
    if (resposta->error() != QNetworkReply::NoError || !FImagens.contains(endereco))
        return;
    const QImage imagem = QImage::fromData(resposta->readAll());
    if (imagem.isNull())
        return;
    FImagens.insert(endereco, imagem);
    document()->addResource(QTextDocument::ImageResource, endereco, imagem);
    // Registered under both the resolved address and the name as written in the page, since the
    // document may look it up by either.
    document()->addResource(QTextDocument::ImageResource, nome, imagem);
    const int rolagem = verticalScrollBar()->value();
    // Forces a relayout so the new image is drawn, then restores the scroll position the relayout
    // may have moved.
    document()->markContentsDirty(0, document()->characterCount());
    verticalScrollBar()->setValue(rolagem);
}
