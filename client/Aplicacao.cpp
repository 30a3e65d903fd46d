/*
 * Catches any exception that leaves an event handler during Qt's event dispatch and shows its
 * message through a replaceable display function, which falls back to a modal error box; the
 * application then keeps running.
 */
#include "Aplicacao.h"

#include <QMessageBox>

#include <exception>

namespace {

MostrarExcecaoFn& Mostrador()
{
    static MostrarExcecaoFn fn;
    return fn;
}

} // namespace

void DefinirMostrarExcecao(MostrarExcecaoFn fn) { Mostrador() = std::move(fn); }

void MostrarExcecao(const QString& mensagem)
{
    if (Mostrador()) {
        Mostrador()(mensagem);
        return;
    }
    QMessageBox::critical(nullptr, QApplication::applicationDisplayName(), mensagem);
}

QString MensagemDaExcecaoAtual()
{
    try {
        // Rethrows the exception being handled, so this must run inside a catch block; with none
        // active the program terminates.
        throw;
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return QStringLiteral("Erro desconhecido.");
    }
}

TAplicacao::TAplicacao(int& argc, char** argv) : QApplication(argc, argv)
{
    setApplicationName(QStringLiteral("Orvel"));
    setApplicationDisplayName(QStringLiteral("Orvel"));
}

bool TAplicacao::notify(QObject* receptor, QEvent* evento)
{
    try {
        return QApplication::notify(receptor, evento);
    } catch (...) {
        MostrarExcecao(MensagemDaExcecaoAtual());
        // The event counts as not handled.
        return false;
    }
}
