// The page viewer: fetches pages over HTTP with Qt's network access and shows them as rich
// text. No script in a page is ever run; links open in the same viewer; only http and
// https addresses are fetched (a page cannot send the viewer to local files). Each page
// fetch reports its beginning, its progress and its completion.
#pragma once

#include <QHash>
#include <QImage>
#include <QNetworkAccessManager>
#include <QPointer>
#include <QTextBrowser>
#include <QUrl>

#include <functional>

class QNetworkReply;

class TNavegador : public QTextBrowser {
    Q_OBJECT
public:
    explicit TNavegador(QWidget* parent = nullptr);
    ~TNavegador() override;

    // Starts fetching the page at url (the current fetch is stopped first).
    void Navigate(const QString& url);
    // Stops the current fetch; nothing happens when nothing is being fetched.
    void Stop();
    bool Ocupado() const { return !FResposta.isNull(); }
    // The page shown or being fetched.
    QUrl Endereco() const { return FEndereco; }

    std::function<void(QWidget* Sender)> OnDownloadBegin;
    std::function<void(QWidget* Sender)> OnDownloadComplete;
    std::function<void(QWidget* Sender, int Progress, int ProgressMax)> OnProgressChange;

protected:
    QVariant loadResource(int type, const QUrl& name) override;

private:
    void PaginaRecebida(QNetworkReply* resposta);
    void ImagemRecebida(QNetworkReply* resposta, const QUrl& endereco, const QUrl& nome);
    void MostrarFalha(const QUrl& url, const QString& motivo);
    void LinkClicado(const QUrl& link);
    void Concluir();

    QNetworkAccessManager FRede;
    QPointer<QNetworkReply> FResposta;
    QUrl FEndereco;
    QHash<QUrl, QImage> FImagens;
    QList<QPointer<QNetworkReply>> FBuscasImagem;
};
