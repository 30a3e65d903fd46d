/*
 * Runs a script of text commands against the window while the event loop keeps going. Proximo
 * reads lines from FLinha onward and hands each one to Executar. Executar either returns true so
 * the next line runs at once, or arranges a timer (or quits) and returns false. Mouse commands
 * become synthetic QMouseEvents sent straight to a control found by object name, and frame waits
 * poll the view's drawn-frame counter. Each failure is counted in FFalhas and printed with its
 * line number, and the script then goes on.
 */
#include "Roteiro.h"

#include "CadencerOcioso.h"
#include "ControlesVcl.h"
#include "PartesMoveis.h"
#include "Unit1.h"
#include "VisorGL.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QTimer>

#include <cstdio>

TRoteiro::TRoteiro(TForm1* janela, const QStringList& linhas, QObject* parent)
    : QObject(parent), FJanela(janela), FLinhas(linhas), FSaida(stdout)
{
}

// The first command runs only once the event loop is turning, not inside the caller.
void TRoteiro::Iniciar() { QTimer::singleShot(0, this, &TRoteiro::Proximo); }

void TRoteiro::Falhar(const QString& motivo)
{
    ++FFalhas;
    // FLinha has already moved past the failing line, so this prints its 1-based line number.
    FSaida << "error line " << FLinha << ": " << motivo << Qt::endl;
}

void TRoteiro::Proximo()
{
    while (FLinha < FLinhas.size()) {
        // The post-increment leaves FLinha at the next line, so a later call from a timer resumes
        // there.
        const QString linha = FLinhas[FLinha++].trimmed();
        if (linha.isEmpty() || linha.startsWith(QLatin1Char('#')))
            continue;
        // A false return means a timer or quit now owns the continuation; returning here keeps two
        // command streams from running at once.
        if (!Executar(linha.split(QLatin1Char(' '), Qt::SkipEmptyParts)))
            return;
    }
}

QWidget* TRoteiro::Controle(const QString& nome)
{
    if (nome == FJanela->objectName())
        return FJanela;
    return FJanela->findChild<QWidget*>(nome);
}

void TRoteiro::Mouse(QWidget* w, int tipo, QPoint p, const QString& botao)
{
    // Any word other than right or middle, including none, means the left button.
    const Qt::MouseButton b = botao == u"right" ? Qt::RightButton : botao == u"middle" ? Qt::MiddleButton : Qt::LeftButton;
    const auto t = static_cast<QEvent::Type>(tipo);
    // A move carries NoButton as its button and the held button in its buttons. A release of the
    // right button has button RightButton and buttons NoButton, since that button is no longer
    // held.
    const Qt::MouseButton doEvento = t == QEvent::MouseMove ? Qt::NoButton : b;
    const Qt::MouseButtons seguros = t == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(b);
    QMouseEvent e(t, QPointF(p), QPointF(w->mapToGlobal(p)), doEvento, t == QEvent::MouseMove ? Qt::MouseButtons(b) : seguros,
                  Qt::NoModifier);
    // sendEvent delivers synchronously, so the control's handlers have run before the command
    // prints its line.
    QCoreApplication::sendEvent(w, &e);
}

void TRoteiro::EsperarQuadros(long long alvo, int tentativas)
{
    // alvo is absolute: frames 5 with 100 frames already drawn waits for 105.
    if (FJanela->VisorGL->Desenhados() >= alvo) {
        FSaida << "frames " << FJanela->VisorGL->Desenhados() << Qt::endl;
        Proximo();
        return;
    }
    if (tentativas <= 0) {
        Falhar(QStringLiteral("the view drew %1 of %2 frames").arg(FJanela->VisorGL->Desenhados()).arg(alvo));
        Proximo();
        return;
    }
    // Polls every 20 ms. With the 1500 tries given by Executar, that is about 30 seconds before
    // the wait counts as a failure.
    QTimer::singleShot(20, this, [this, alvo, tentativas] { EsperarQuadros(alvo, tentativas - 1); });
}

bool TRoteiro::Executar(const QStringList& w)
{
    const QString cmd = w.value(0);
    if (cmd == u"wait") {
        const int ms = w.value(1).toInt();
        FSaida << "wait " << ms << Qt::endl;
        QTimer::singleShot(ms, this, &TRoteiro::Proximo);
        return false;
    }
    if (cmd == u"frames") {
        const long long n = w.value(1).toLongLong();
        EsperarQuadros(FJanela->VisorGL->Desenhados() + n, 1500);
        return false;
    }
    if (cmd == u"click" || cmd == u"press" || cmd == u"move" || cmd == u"release") {
        QWidget* c = Controle(w.value(1));
        if (!c) {
            Falhar(QStringLiteral("no control named %1").arg(w.value(1)));
            return true;
        }
        bool okX = false, okY = false;
        // When X or Y is missing or not a number, the word in the X slot is taken as the button
        // and the point is the control's centre. For example, "click Bt1 right" presses the right
        // button at the centre of Bt1.
        QPoint p(w.value(2).toInt(&okX), w.value(3).toInt(&okY));
        QString botao = w.value(4);
        if (!okX || !okY) {
            p = c->rect().center();
            botao = w.value(2);
        }
        // click sends a press and then a release; move reports the button as held, so drag
        // handlers see it.
        if (cmd == u"click" || cmd == u"press")
            Mouse(c, QEvent::MouseButtonPress, p, botao);
        if (cmd == u"move")
            Mouse(c, QEvent::MouseMove, p, botao);
        if (cmd == u"click" || cmd == u"release")
            Mouse(c, QEvent::MouseButtonRelease, p, botao);
        FSaida << cmd << ' ' << w.value(1) << ' ' << p.x() << ' ' << p.y() << Qt::endl;
        return true;
    }
    if (cmd == u"shot") {
        // The window's own drawing, with the outline applied.
        QImage img = FJanela->grab().toImage().convertToFormat(QImage::Format_ARGB32);
        // Pixels outside the mask become 0, which is fully transparent in ARGB32. An empty mask
        // leaves the grab untouched.
        const QRegion contorno = FJanela->mask();
        if (!contorno.isEmpty())
            for (int y = 0; y < img.height(); ++y)
                for (int x = 0; x < img.width(); ++x)
                    if (!contorno.contains(QPoint(x, y)))
                        img.setPixel(x, y, 0);
        if (!img.save(w.value(1), "PNG"))
            Falhar(QStringLiteral("could not write %1").arg(w.value(1)));
        else
            FSaida << "shot " << w.value(1) << Qt::endl;
        return true;
    }
    if (cmd == u"screen") {
        // Falls back to the primary screen when the window has none; with no screen at all, the
        // null pixmap counts as a failure.
        QScreen* tela = FJanela->screen() ? FJanela->screen() : QGuiApplication::primaryScreen();
        const QRect g = FJanela->frameGeometry();
        // Window id 0 grabs the desktop at the frame's rectangle, so anything covering the window
        // is captured as well.
        const QPixmap px = tela ? tela->grabWindow(0, g.x(), g.y(), g.width(), g.height()) : QPixmap();
        if (px.isNull() || !px.save(w.value(1), "PNG"))
            Falhar(QStringLiteral("could not grab the screen into %1").arg(w.value(1)));
        else
            FSaida << "screen " << w.value(1) << Qt::endl;
        return true;
    }
    if (cmd == u"state") {
        TForm1& f = *FJanela;
        FSaida << "state Abook1=" << f.Abook1->PageIndex() << " Abook=" << f.Abook->PageIndex()
               << " cadencer=" << (f.CadencerAtivo() ? "on" : "off") << " frames=" << f.VisorGL->Desenhados()
               << " selected=" << static_cast<int>(ObjSelecionado) << Qt::endl;
        // The labels are listed explicitly, so they always print in the same order.
        for (vcl::TLabel* l : {f.Label9, f.Label10, f.Label11, f.Label12, f.Label13, f.Label6, f.Label7, f.Lab3, f.Lb3, f.Stk})
            FSaida << "label " << l->objectName() << '=' << l->Caption() << Qt::endl;
        for (const QString& l : f.Memo1->Lines())
            FSaida << "memo1 " << l << Qt::endl;
        for (int i = 0; i < NumObjs; ++i)
            FSaida << "part " << QString::fromStdString(Objs[static_cast<std::size_t>(i)].Nome) << '='
                   << Objs[static_cast<std::size_t>(i)].Atual << Qt::endl;
        FSaida << "window " << f.x() << ' ' << f.y() << ' ' << f.width() << ' ' << f.height() << Qt::endl;
        return true;
    }
    if (cmd == u"quit") {
        FSaida << "quit" << Qt::endl;
        // Returning false stops Proximo; quitting takes effect once control is back in the event
        // loop.
        QCoreApplication::quit();
        return false;
    }
    // An unknown command counts as a failure but does not stop the script.
    Falhar(QStringLiteral("unknown command %1").arg(cmd));
    return true;
}
