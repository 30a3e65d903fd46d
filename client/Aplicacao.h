// The application object: title "Orvel", and the standard error box for any exception
// that leaves an event handler (the program goes on running).
#pragma once

#include <QApplication>

#include <functional>

// Shows an exception's message; by default a modal error box. Tests and scripted runs
// put their own in place.
using MostrarExcecaoFn = std::function<void(const QString& mensagem)>;
void DefinirMostrarExcecao(MostrarExcecaoFn fn);
void MostrarExcecao(const QString& mensagem);
// The message of the exception being handled (call inside a catch block).
QString MensagemDaExcecaoAtual();

class TAplicacao : public QApplication {
    Q_OBJECT
public:
    TAplicacao(int& argc, char** argv);
    bool notify(QObject* receptor, QEvent* evento) override;
};
