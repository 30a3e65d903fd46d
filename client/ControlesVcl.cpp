/*
 * Builds the window's controls on Qt widgets. Pictures draw an image and turn Qt mouse events into
 * the engine's button and shift values. Labels size themselves, shapes draw outlined rectangles
 * and the gauge keeps its values clamped. The notebook stacks named pages, the text box enforces a
 * character limit, and helpers set fonts and colours.
 */
#include "ControlesVcl.h"

#include "EntradaQt.h"

#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QTextBlock>

#include <algorithm>

namespace vcl {

QFont FonteArial(int pixels, bool negrito)
{
    QFont f;
    // Qt tries the families in order, so a later name is used only where the earlier ones are not
    // installed.
    f.setFamilies({QStringLiteral("Arial"), QStringLiteral("Liberation Sans")});
    f.setPixelSize(pixels);
    f.setBold(negrito);
    return f;
}

QFont FonteSmallFonts(int pixels, bool negrito)
{
    QFont f;
    f.setFamilies({QStringLiteral("Small Fonts"), QStringLiteral("Liberation Sans Narrow"),
                   QStringLiteral("DejaVu Sans Condensed"), QStringLiteral("Liberation Sans")});
    f.setPixelSize(pixels);
    f.setBold(negrito);
    return f;
}

// ---------------------------------------------------------------------------

TImage::TImage(QWidget* parent) : QWidget(parent) { setMouseTracking(true); }

void TImage::SetPicture(const QImage& figura)
{
    FPicture = figura;
    // A null picture leaves the size alone.
    if (FAutoSize && !figura.isNull())
        resize(figura.size());
    update();
}

void TImage::paintEvent(QPaintEvent*)
{
    if (FPicture.isNull())
        return;
    QPainter p(this);
    p.drawImage(0, 0, FPicture);
}

void TImage::mousePressEvent(QMouseEvent* e)
{
    TMouseButton b;
    // Buttons BotaoDeQt has no name for are dropped, but the event is still accepted so it does
    // not reach the parent.
    if (OnMouseDown && BotaoDeQt(e->button(), b)) {
        const QPoint p = e->position().toPoint();
        OnMouseDown(this, b, ShiftDeQt(e->modifiers(), e->buttons()), p.x(), p.y());
    }
    e->accept();
}

void TImage::mouseReleaseEvent(QMouseEvent* e)
{
    TMouseButton b;
    if (OnMouseUp && BotaoDeQt(e->button(), b)) {
        const QPoint p = e->position().toPoint();
        OnMouseUp(this, b, ShiftDeQt(e->modifiers(), e->buttons()), p.x(), p.y());
    }
    e->accept();
}

void TImage::mouseMoveEvent(QMouseEvent* e)
{
    if (OnMouseMove) {
        const QPoint p = e->position().toPoint();
        OnMouseMove(this, ShiftDeQt(e->modifiers(), e->buttons()), p.x(), p.y());
    }
    e->accept();
}

// ---------------------------------------------------------------------------

void TLabel::SetCaption(const QString& texto)
{
    setText(texto);
    if (FAutoSize)
        adjustSize();
}

// ---------------------------------------------------------------------------

void TShape::SetBrushColor(const QColor& c)
{
    FBrush = c;
    update();
}

void TShape::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), FBrush);
    p.setPen(Qt::black);
    // Shrunk by one pixel so the right and bottom edges of the outline fall inside the widget.
    p.drawRect(rect().adjusted(0, 0, -1, -1));
}

// ---------------------------------------------------------------------------

void TGauge::SetMaxValue(int v)
{
    // E.g. with progress 80, SetMaxValue(50) lowers the progress to 50, and SetMaxValue(-5) sets
    // the maximum to 0, the minimum.
    FMax = std::max(v, FMin);
    FProgress = std::clamp(FProgress, FMin, FMax);
    update();
}

void TGauge::SetProgress(int v)
{
    FProgress = std::clamp(v, FMin, FMax);
    update();
}

void TGauge::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), FBack);
    // An empty range draws only the background and avoids a division by zero; e.g. progress 25 of
    // 0..100 on a 200-pixel bar fills 50 pixels.
    if (FMax > FMin) {
        const double parte = static_cast<double>(FProgress - FMin) / static_cast<double>(FMax - FMin);
        p.fillRect(QRectF(0, 0, width() * parte, height()), FFore);
    }
}

// ---------------------------------------------------------------------------

QWidget* TNotebook::AdicionarPagina(const QString& nome)
{
    auto* pagina = new QWidget;
    pagina->setObjectName(nome);
    // addWidget makes the notebook the page's parent and owner.
    addWidget(pagina);
    return pagina;
}

QString TNotebook::NomePagina(int i) const
{
    const QWidget* pagina = widget(i);
    // An index out of range gives no widget and so an empty name.
    return pagina ? pagina->objectName() : QString();
}

// ---------------------------------------------------------------------------

QStringList TMemo::Lines() const
{
    QStringList linhas;
    // An empty document gives no lines rather than one empty line.
    if (document()->isEmpty())
        return linhas;
    for (QTextBlock b = document()->begin(); b.isValid(); b = b.next())
        linhas.push_back(b.text());
    return linhas;
}

void TMemo::SetLines(const QStringList& linhas) { setPlainText(linhas.join(QLatin1Char('\n'))); }

void TMemo::AdicionarLinha(const QString& linha) { appendPlainText(linha); }

void TMemo::keyPressEvent(QKeyEvent* e)
{
    const bool insereTexto = !e->text().isEmpty() && e->text().at(0).isPrint();
    if (FMaxLength > 0 && insereTexto && !textCursor().hasSelection() &&
        document()->characterCount() - 1 >= FMaxLength) {
        e->accept();
        return;
    }
    QPlainTextEdit::keyPressEvent(e);
}

void TMemo::insertFromMimeData(const QMimeData* source)
{
    if (FMaxLength <= 0 || !source->hasText()) {
        QPlainTextEdit::insertFromMimeData(source);
        return;
    }
    // The room left plus the selection the paste replaces; e.g. limit 10, 8 characters with 2
    // selected gives 4, so only the first 4 pasted characters go in.
    const qsizetype livre = FMaxLength - (document()->characterCount() - 1) + textCursor().selectedText().size();
    if (livre > 0)
        insertPlainText(source->text().left(livre));
}

// ---------------------------------------------------------------------------

void Cores(QWidget* w, const QColor& texto, const QColor& fundo)
{
    QPalette pal = w->palette();
    pal.setColor(QPalette::WindowText, texto);
    pal.setColor(QPalette::Text, texto);
    pal.setColor(QPalette::Window, fundo);
    pal.setColor(QPalette::Base, fundo);
    w->setPalette(pal);
    // Without auto-fill a plain widget does not paint the Window colour behind itself.
    w->setAutoFillBackground(true);
}

} // namespace vcl
