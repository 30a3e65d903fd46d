// A real HTTP server on 127.0.0.1 for the tests: Python's http.server on a port the
// system picks, serving a scratch folder.
#pragma once

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <functional>

// Starts the server in its constructor and stops it in its destructor. FPorta stays 0 if the port
// line never appears. FPasta is declared before FProcesso, so the folder exists when the process
// starts, and the process is destroyed before the folder is removed.
class ServidorHttp {
public:
    ServidorHttp()
    {
        FProcesso.setProcessChannelMode(QProcess::MergedChannels);
        // Port 0 lets the system choose. -u unbuffers Python's output so the line naming the port
        // reaches the pipe at once, and merged channels catch it on either stream.
        FProcesso.start(QStringLiteral("python3"), {"-u", "-m", "http.server", "0", "--bind", "127.0.0.1",
                                                    "--directory", FPasta.path()});
        const QRegularExpression porta(QStringLiteral("port (\\d+)"));
        QByteArray saida;
        QDeadlineTimer prazo(30000);
        // Reads until "port N" shows, the process ends or 30 s pass. Output is accumulated because
        // the line may arrive in pieces.
        while (!prazo.hasExpired() && FProcesso.state() != QProcess::NotRunning) {
            FProcesso.waitForReadyRead(200);
            saida += FProcesso.readAll();
            const auto m = porta.match(QString::fromUtf8(saida));
            if (m.hasMatch()) {
                FPorta = m.captured(1).toInt();
                break;
            }
        }
    }
    ~ServidorHttp()
    {
        FProcesso.kill();
        FProcesso.waitForFinished(5000);
    }

    int Porta() const { return FPorta; }
    QString Host() const { return QStringLiteral("127.0.0.1:%1").arg(FPorta); }
    QString Url(const QString& caminho) const { return QStringLiteral("http://") + Host() + caminho; }
    void Arquivo(const QString& caminho, const QByteArray& conteudo)
    {
        // caminho is a URL path such as "/a/b.txt". mid(1) drops the leading slash so the file
        // lands inside the folder, and mkpath creates any subfolders first.
        const QString completo = FPasta.filePath(caminho.mid(1));
        QDir().mkpath(QFileInfo(completo).path());
        QFile f(completo);
        f.open(QIODevice::WriteOnly);
        f.write(conteudo);
    }

private:
    QTemporaryDir FPasta;
    QProcess FProcesso;
    int FPorta = 0;
};

// Lets the application run until the condition holds (false when it never does).
inline bool EsperarAte(const std::function<bool()>& condicao, int ms = 20000)
{
    QDeadlineTimer prazo(ms);
    // The condition is tested before the deadline, so it still counts if it turns true just as
    // time runs out. Events run for up to 20 ms per turn in between.
    while (!condicao()) {
        if (prazo.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}
