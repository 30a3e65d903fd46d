// orvel-figuras OUT_DIR: draws the game window's pictures as 256-colour BMP files: the skin
// (magenta where the window is cut away), the title picture, the world map and the
// pressed and released button pictures. The look is a power-plant control console.
#include "Paleta.h"

#include <QBitmap>
#include <QDir>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QRandomGenerator>

#include <cmath>
#include <cstdio>

namespace {

// Opaque magenta marks cut-away pixels: Pele writes it only outside the outline, and ParaPaleta256
// gives it palette index 0 of its own.
constexpr QRgb kMagenta = 0xFFFF00FF;

// Size is set in pixels, so px is the text height in picture pixels; the family is Liberation Sans
// unless another is passed.
QFont Fonte(int px, bool negrito, const QString& familia = QStringLiteral("Liberation Sans"))
{
    QFont f(familia);
    f.setPixelSize(px);
    f.setBold(negrito);
    f.setStyleStrategy(QFont::PreferAntialias);
    return f;
}

// Brushed steel: a vertical shade with fine horizontal streaks.
void Metal(QPainter& p, const QRectF& r, QColor topo, QColor base, quint32 semente)
{
    // A fixed seed makes the streaks repeat exactly on every run, so the same picture is written
    // each time. The count is three streaks per pixel of height, e.g. 1380 for the 460-pixel skin,
    // each from 10 to under 70 pixels long at alpha 10 to 23; the clip keeps the long ones inside
    // r, and save and restore undo it for the caller.
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    g.setColorAt(0, topo);
    g.setColorAt(1, base);
    p.fillRect(r, g);
    QRandomGenerator rnd(semente);
    p.save();
    p.setClipRect(r);
    for (int i = 0; i < static_cast<int>(r.height() * 3); ++i) {
        const double y = r.top() + rnd.bounded(r.height());
        const double x = r.left() + rnd.bounded(r.width());
        const double len = 10 + rnd.bounded(60.0);
        const int claro = rnd.bounded(2);
        p.setPen(QColor(claro ? 255 : 0, claro ? 255 : 0, claro ? 255 : 0, 10 + rnd.bounded(14)));
        p.drawLine(QPointF(x, y), QPointF(x + len, y));
    }
    p.restore();
}

void Rebite(QPainter& p, double x, double y, double raio = 2.6)
{
    // The gradient's centre sits a third of the radius up and left and reaches 1.4 radii, so the
    // bright spot falls upper left and the rim darkens; the brush is cleared afterwards so later
    // outlines are not filled.
    QRadialGradient g(QPointF(x - raio / 3, y - raio / 3), raio * 1.4);
    g.setColorAt(0, QColor(215, 220, 222));
    g.setColorAt(0.5, QColor(125, 130, 134));
    g.setColorAt(1, QColor(45, 48, 50));
    p.setPen(QPen(QColor(20, 22, 24), 0.8));
    p.setBrush(g);
    p.drawEllipse(QPointF(x, y), raio, raio);
    p.setBrush(Qt::NoBrush);
}

// A recess: dark edge above and left, light edge below and right.
void Rebaixo(QPainter& p, const QRectF& r, int espessura = 3)
{
    // Each pass insets one pixel and fades: for espessura 3 the dark edge's alpha runs 220, 170,
    // 120 and the light edge's 150, 110, 70. Above 4 passes the light alpha would go below zero;
    // the calls here use 1 to 3.
    for (int i = 0; i < espessura; ++i) {
        const QRectF q = r.adjusted(i, i, -i, -i);
        p.setPen(QColor(10, 12, 14, 220 - i * 50));
        p.drawLine(q.topLeft(), q.topRight());
        p.drawLine(q.topLeft(), q.bottomLeft());
        p.setPen(QColor(200, 206, 210, 150 - i * 40));
        p.drawLine(q.bottomLeft(), q.bottomRight());
        p.drawLine(q.topRight(), q.bottomRight());
    }
}

// A raised plate with a bevel and a screw in each corner.
void Placa(QPainter& p, const QRectF& r, QColor topo, QColor base, quint32 semente, bool parafusos = true)
{
    Metal(p, r, topo, base, semente);
    // Light top and left, dark bottom and right, the reverse of Rebaixo's shading, so the plate
    // reads as raised; the screws sit 5 pixels in from each corner.
    p.setPen(QColor(255, 255, 255, 90));
    p.drawLine(r.topLeft(), r.topRight());
    p.drawLine(r.topLeft(), r.bottomLeft());
    p.setPen(QColor(0, 0, 0, 160));
    p.drawLine(r.bottomLeft(), r.bottomRight());
    p.drawLine(r.topRight(), r.bottomRight());
    if (parafusos) {
        Rebite(p, r.left() + 5, r.top() + 5, 2.2);
        Rebite(p, r.right() - 5, r.top() + 5, 2.2);
        Rebite(p, r.left() + 5, r.bottom() - 5, 2.2);
        Rebite(p, r.right() - 5, r.bottom() - 5, 2.2);
    }
}

void Listras(QPainter& p, const QRectF& r)
{
    p.save();
    p.setClipRect(r);
    p.fillRect(r, QColor(226, 178, 24));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(26, 24, 20));
    // Dark bands 8 pixels wide repeat every 16, each slanted by the strip's height so it leans at
    // 45 degrees. Starting one height before the left edge and ending one height past the right
    // fills both corners, and the clip trims the overhang: the 7-pixel strip at x 200 starts its
    // bands at x 193.
    for (double x = r.left() - r.height(); x < r.right() + r.height(); x += 16) {
        QPolygonF f;
        f << QPointF(x, r.bottom()) << QPointF(x + 8, r.bottom()) << QPointF(x + 8 + r.height(), r.top())
          << QPointF(x + r.height(), r.top());
        p.drawPolygon(f);
    }
    p.restore();
    Rebaixo(p, r, 1);
}

void Lampada(QPainter& p, QPointF c, QColor cor, double raio = 3.5)
{
    // Same lit-from-upper-left gradient as Rebite, tinted: lighter(180) at the centre, the colour
    // itself at 45 percent and darker(300) at the rim.
    QRadialGradient g(c - QPointF(raio / 3, raio / 3), raio * 1.5);
    g.setColorAt(0, cor.lighter(180));
    g.setColorAt(0.45, cor);
    g.setColorAt(1, cor.darker(300));
    p.setPen(QPen(QColor(15, 15, 15), 1));
    p.setBrush(g);
    p.drawEllipse(c, raio, raio);
    p.setBrush(Qt::NoBrush);
}

void Grelha(QPainter& p, const QRectF& r, double passo)
{
    // Each slat is a dark line with a light line one pixel below; requiring y + 2 <= bottom keeps
    // the pair inside r. For the memo panel's grille, top 437, bottom 450 and step 3, slats start
    // at 437, 440, 443 and 446.
    for (double y = r.top(); y + 2 <= r.bottom(); y += passo) {
        p.setPen(QColor(8, 9, 10));
        p.drawLine(QPointF(r.left(), y), QPointF(r.right(), y));
        p.setPen(QColor(150, 156, 160, 120));
        p.drawLine(QPointF(r.left(), y + 1), QPointF(r.right(), y + 1));
    }
}

// Engraved text: a dark cut with a light lower lip.
void Gravar(QPainter& p, const QRectF& r, const QString& texto, const QFont& f, int alinhamento, QColor cor)
{
    p.setFont(f);
    // The light copy goes a pixel down and right first and the coloured text is drawn over it, so
    // only a one-pixel light fringe shows below and right of each stroke.
    p.setPen(QColor(255, 255, 255, 70));
    p.drawText(r.translated(1, 1), alinhamento, texto);
    p.setPen(cor);
    p.drawText(r, alinhamento, texto);
}

// Traces the window's shape in skin pixels, 2 pixels in from the 780 by 460 edges. The arc sweeps
// clockwise from (740, 2) to (778, 40) to round the top right corner, the bottom edge steps up to
// 446 between x 160 and 224, and the left corners are cut at 45 degrees. Pele's mask and its edge
// line both use this path, so they agree.
QPainterPath ContornoDaPele()
{
    QPainterPath c;
    c.moveTo(24, 2);
    c.lineTo(740, 2);
    c.arcTo(QRectF(702, 2, 76, 76), 90, -90);
    c.lineTo(778, 420);
    c.lineTo(735, 458);
    c.lineTo(224, 458);
    c.lineTo(212, 446);
    c.lineTo(172, 446);
    c.lineTo(160, 458);
    c.lineTo(22, 458);
    c.lineTo(2, 438);
    c.lineTo(2, 24);
    c.closeSubpath();
    // Ventilation slits cut right through the console.
    for (int y : {398, 405, 412})
        c.addRect(QRectF(34, y, 100, 3));
    return c;
}

// Paints the console art over the whole rectangle, then a separate mask from ContornoDaPele, and
// merges them pixel by pixel, keeping the art inside the mask and writing magenta outside it.
QImage Pele()
{
    QImage arte(780, 460, QImage::Format_RGB32);
    arte.fill(QColor(50, 54, 58));
    {
        QPainter p(&arte);
        p.setRenderHint(QPainter::Antialiasing);
        Metal(p, QRectF(0, 0, 780, 460), QColor(74, 79, 84), QColor(40, 43, 47), 11);

        // Plate seams and the bolts that hold them.
        p.setPen(QPen(QColor(16, 18, 20), 2));
        // A dark line with a light line two pixels right forms the seam between the side column
        // and the main panel; its bolts run down at x 157, just left of it.
        p.drawLine(QPointF(163, 4), QPointF(163, 446));
        p.setPen(QPen(QColor(120, 126, 130, 120), 1));
        p.drawLine(QPointF(165, 4), QPointF(165, 446));
        for (double y : {30.0, 130.0, 230.0, 330.0, 430.0})
            Rebite(p, 157, y);
        for (double x : {14.0, 150.0})
            Rebite(p, x, 450 - 0.0);

        // Hazard strip along the top and the close-button housing.
        Listras(p, QRectF(200, 3, 492, 7));
        // The close-button housing sits at the top right inside the rounded corner, a red lamp at
        // its right end and a small rivet at its left.
        Placa(p, QRectF(704, 6, 60, 20), QColor(96, 100, 104), QColor(58, 62, 66), 21, false);
        Lampada(p, QPointF(757, 16.5), QColor(200, 30, 20), 3.2);
        Rebite(p, 709, 16.5, 1.8);

        // Main screen bezel.
        QPainterPath moldura;
        moldura.addRoundedRect(QRectF(167, 13, 600, 334), 8, 8);
        p.save();
        // The bezel's steel is clipped to the 8-pixel rounded rectangle so its corners stay round;
        // the black screen area then sits about 5 pixels inside it, and the recess ring one pixel
        // outside the screen.
        p.setClipPath(moldura);
        Metal(p, QRectF(167, 13, 600, 334), QColor(98, 104, 108), QColor(60, 64, 68), 31);
        p.restore();
        p.setPen(QPen(QColor(14, 16, 18), 1.5));
        p.drawPath(moldura);
        p.fillRect(QRectF(172, 19, 590, 324), QColor(6, 8, 9));
        Rebaixo(p, QRectF(171, 18, 592, 326), 3);
        for (double x : {176.0, 470.0, 759.0}) {
            Rebite(p, x, 15.5, 1.8);
            Rebite(p, x, 345, 1.8);
        }

        // Logo plate and the version nameplate.
        Placa(p, QRectF(10, 10, 148, 74), QColor(150, 156, 158), QColor(96, 102, 106), 41);
        // The logo fills the plate's upper 46 pixels; the rule at y 57 separates it from the row
        // of three lamps and the pale nameplate on the right.
        Gravar(p, QRectF(12, 10, 144, 46), QStringLiteral("ORVEL"), Fonte(36, true), Qt::AlignCenter,
               QColor(34, 38, 42));
        p.fillRect(QRectF(80, 62, 68, 19), QColor(196, 204, 192));
        Rebaixo(p, QRectF(80, 62, 68, 19), 1);
        p.setPen(QColor(0, 64, 64, 160));
        p.drawLine(QPointF(18, 57), QPointF(150, 57));
        Lampada(p, QPointF(22, 71), QColor(40, 190, 90), 3);
        Lampada(p, QPointF(34, 71), QColor(230, 160, 30), 3);
        Lampada(p, QPointF(46, 71), QColor(70, 70, 70), 3);

        // Side panel bezel.
        p.fillRect(QRectF(17, 85, 132, 263), QColor(30, 32, 34));
        Rebaixo(p, QRectF(17, 85, 132, 263), 3);
        Rebaixo(p, QRectF(20, 87, 126, 259), 1);

        // Caption display and the button strips.
        p.fillRect(QRectF(16, 352, 142, 16), QColor(18, 24, 20));
        Rebaixo(p, QRectF(16, 352, 142, 16), 2);
        p.fillRect(QRectF(16, 368, 142, 12), QColor(28, 30, 32));
        Rebaixo(p, QRectF(16, 368, 142, 12), 1);
        // The small plate at x 158 carries three dark slots 13 pixels apart, one per button strip.
        Placa(p, QRectF(158, 352, 40, 42), QColor(88, 94, 98), QColor(54, 58, 62), 51, false);
        for (double y : {360.5, 373.5, 386.5})
            p.fillRect(QRectF(160, y - 4, 36, 9), QColor(24, 26, 28));

        // Ventilation panel around the slits.
        p.fillRect(QRectF(28, 392, 112, 26), QColor(22, 24, 26));
        Rebaixo(p, QRectF(28, 392, 112, 26), 2);
        Rebite(p, 22, 405, 2);
        Rebite(p, 146, 405, 2);

        // Download display.
        p.fillRect(QRectF(18, 421, 172, 32), QColor(16, 20, 18));
        Rebaixo(p, QRectF(18, 421, 172, 32), 2);

        // Vertical level gauge between the button column and the memo.
        p.fillRect(QRectF(203, 352, 12, 88), QColor(12, 14, 16));
        Rebaixo(p, QRectF(203, 352, 12, 88), 1);
        // The gradient runs from the gauge's bottom at y 440 up to its top at 352, green to yellow
        // at 70 percent to red; the fill reaches only up to y 380, about two-thirds of the span,
        // so the red top stays unlit.
        QLinearGradient nivel(QPointF(0, 440), QPointF(0, 352));
        nivel.setColorAt(0, QColor(40, 170, 70));
        nivel.setColorAt(0.7, QColor(220, 190, 40));
        nivel.setColorAt(1, QColor(210, 50, 30));
        p.fillRect(QRectF(205, 380, 8, 58), nivel);
        p.setPen(QColor(190, 196, 200, 160));
        // Nine ticks to the gauge's left, 10.5 pixels apart from y 354, the last at 438.
        for (int i = 0; i <= 8; ++i)
            p.drawLine(QPointF(199, 354 + i * 10.5), QPointF(202, 354 + i * 10.5));

        // Memo bezel and the lamps beside the input line.
        p.fillRect(QRectF(220, 345, 541, 110), QColor(26, 28, 30));
        Rebaixo(p, QRectF(220, 345, 541, 110), 3);
        // The lamp plate sits in the memo bezel's lower right corner, with Grelha adding four
        // slats right of the three lamps.
        Placa(p, QRectF(676, 433, 72, 20), QColor(90, 96, 100), QColor(56, 60, 64), 61, false);
        Lampada(p, QPointF(688, 443), QColor(40, 190, 90), 3.2);
        Lampada(p, QPointF(702, 443), QColor(230, 160, 30), 3.2);
        Lampada(p, QPointF(716, 443), QColor(200, 30, 20), 3.2);
        Grelha(p, QRectF(724, 437, 20, 13), 3);

        // A worn edge all round.
        p.setPen(QPen(QColor(150, 156, 160, 110), 1));
        // A light line along the same path as the mask, so the cut edge looks worn.
        p.drawPath(ContornoDaPele().simplified());
    }

    // Hard edges: a pixel is either the console or cut away, never a blend of the two.
    QImage forma(780, 460, QImage::Format_RGB32);
    forma.fill(Qt::black);
    {
        QPainter p(&forma);
        // Antialiasing is off so the mask holds only pure black and white, which the exact-white
        // test below depends on.
        p.setRenderHint(QPainter::Antialiasing, false);
        QPainterPath c = ContornoDaPele();
        // Odd-even fill leaves the slit rectangles, which lie inside the outline, unfilled, so
        // they are cut away like the outside.
        c.setFillRule(Qt::OddEvenFill);
        p.fillPath(c, Qt::white);
    }
    QImage pele(780, 460, QImage::Format_RGB32);
    // Both images are RGB32, so pixel() returns fully opaque values that compare exactly with
    // kMagenta and with opaque white.
    for (int y = 0; y < 460; ++y)
        for (int x = 0; x < 780; ++x) {
            QRgb c = arte.pixel(x, y);
            // Art that happens to be exact magenta is moved to (254, 0, 255), so magenta in the
            // skin only ever comes from the mask.
            if (c == kMagenta)
                c = qRgb(254, 0, 255);
            pele.setPixel(x, y, forma.pixel(x, y) == 0xFFFFFFFF ? c : kMagenta);
        }
    return pele;
}

// Draws a ridge from a seeded random walk: points every 14 pixels from x 0 to 588, each moving up
// or down by up to a third of altura and clamped between base − altura and base. For base 210 and
// altura 60 the ridge stays within y 150 to 210 and moves under 20 pixels a step. The shape is
// closed down to the bottom edge and filled flat.
void Montanhas(QPainter& p, double base, double altura, QColor cor, quint32 semente)
{
    QRandomGenerator rnd(semente);
    QPainterPath m;
    m.moveTo(0, 316);
    double y = base - rnd.bounded(altura);
    m.lineTo(0, y);
    for (double x = 0; x <= 600; x += 14) {
        y = std::clamp(y + rnd.bounded(2.0 * altura / 3) - altura / 3, base - altura, base);
        m.lineTo(x, y);
    }
    m.lineTo(582, 316);
    m.closeSubpath();
    p.fillPath(m, cor);
}

void Torre(QPainter& p, double x, double base, double altura)
{
    p.setPen(QPen(QColor(20, 22, 28), 1.2));
    p.drawLine(QPointF(x - altura * 0.18, base), QPointF(x, base - altura));
    p.drawLine(QPointF(x + altura * 0.18, base), QPointF(x, base - altura));
    p.drawLine(QPointF(x - altura * 0.22, base - altura * 0.75), QPointF(x + altura * 0.22, base - altura * 0.75));
    p.drawLine(QPointF(x - altura * 0.14, base - altura * 0.45), QPointF(x + altura * 0.14, base - altura * 0.45));
}

// Paints the title picture in layers, back to front: sky, stars, two mountain ranges, dam,
// powerhouse, pylons and ground, then the steel title and subtitle, and last the scan lines and
// vignette that darken everything beneath them. It is 582 by 316, the same size as Mapa.
QImage Titulo()
{
    QImage img(582, 316, QImage::Format_RGB32);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    // The sky's gradient ends at y 230 and keeps its last, orange colour below that, where the
    // mountain ranges cover it.
    QLinearGradient ceu(QPointF(0, 0), QPointF(0, 230));
    ceu.setColorAt(0, QColor(12, 16, 30));
    ceu.setColorAt(0.55, QColor(52, 44, 66));
    ceu.setColorAt(1, QColor(196, 104, 52));
    p.fillRect(img.rect(), ceu);
    // The same generator later picks which lower windows are lit, so changing the star loop
    // changes that pattern too.
    QRandomGenerator rnd(7);
    for (int i = 0; i < 90; ++i) {
        const int a = 60 + rnd.bounded(160);
        p.setPen(QColor(220, 225, 255, a));
        // Stars fall only in the top 110 pixels, at alpha 60 to 219.
        p.drawPoint(QPointF(rnd.bounded(582.0), rnd.bounded(110.0)));
    }
    // The far range is lighter and higher; the near one, drawn second, covers its foot.
    Montanhas(p, 210, 60, QColor(58, 50, 70), 3);
    Montanhas(p, 236, 40, QColor(36, 34, 46), 5);

    // The dam across the valley, water falling from its spillways.
    QPainterPath barragem;
    // The crest curves up to y 227.5 at the middle and the foot to y 268, both ends reaching down
    // to 290.
    barragem.moveTo(150, 250);
    barragem.quadTo(291, 205, 432, 250);
    barragem.lineTo(440, 290);
    barragem.quadTo(291, 246, 142, 290);
    barragem.closeSubpath();
    QLinearGradient concreto(QPointF(0, 215), QPointF(0, 290));
    concreto.setColorAt(0, QColor(150, 146, 140));
    concreto.setColorAt(1, QColor(70, 68, 66));
    p.fillPath(barragem, concreto);
    // Three spillways, at the dam's middle and 41 pixels either side, each 12 wide and turning
    // translucent at their foot.
    for (double x : {250.0, 291.0, 332.0}) {
        QLinearGradient agua(QPointF(0, 230), QPointF(0, 290));
        agua.setColorAt(0, QColor(200, 220, 235));
        agua.setColorAt(1, QColor(120, 150, 170, 120));
        p.fillRect(QRectF(x - 6, 232, 12, 52), agua);
    }
    // Powerhouse with lit windows, pylons carrying the lines away.
    p.fillRect(QRectF(40, 250, 110, 50), QColor(30, 30, 36));
    p.fillRect(QRectF(60, 232, 40, 20), QColor(34, 34, 40));
    for (int i = 0; i < 8; ++i)
        p.fillRect(QRectF(48 + i * 12, 262, 6, 5), QColor(250, 200, 90));
    for (int i = 0; i < 8; ++i)
        p.fillRect(QRectF(48 + i * 12, 278, 6, 5), rnd.bounded(3) ? QColor(250, 200, 90) : QColor(50, 46, 40));
    Torre(p, 470, 280, 70);
    Torre(p, 540, 262, 52);
    p.setPen(QPen(QColor(20, 22, 28, 200), 0.8));
    for (int k = 0; k < 2; ++k) {
        // Each wire hangs from one crossbar height: k = 0 from the 0.75 bars (y 227.5 and 223), k
        // = 1 from the 0.45 bars (y 248.5 and 238.6). The control point 16 pixels below makes it
        // sag between pylons, and it leaves the picture at x 590, past the right edge.
        const double y1 = 280 - 70 * (k ? 0.45 : 0.75), y2 = 262 - 52 * (k ? 0.45 : 0.75);
        QPainterPath fio;
        fio.moveTo(470, y1);
        fio.quadTo(505, y1 + 16, 540, y2);
        fio.quadTo(565, y2 + 8, 590, y2 - 4);
        p.drawPath(fio);
    }
    p.fillRect(QRectF(0, 296, 582, 20), QColor(18, 18, 22));

    // Title in brushed steel with a dark outline.
    QFont f = Fonte(84, true);
    f.setLetterSpacing(QFont::AbsoluteSpacing, 6);
    QPainterPath texto;
    texto.addText(0, 0, f, QStringLiteral("ORVEL"));
    const QRectF caixa = texto.boundingRect();
    // The text is laid out at the origin, then moved so its bounding box centres on (291, 112),
    // the picture's middle column.
    texto.translate(291 - caixa.center().x(), 112 - caixa.center().y());
    // The steel gradient spans y 70 to 150 around the text's centre, with a sharp dark step at its
    // middle that reads as a polished edge.
    QLinearGradient aco(QPointF(0, 70), QPointF(0, 150));
    aco.setColorAt(0, QColor(236, 240, 242));
    aco.setColorAt(0.48, QColor(150, 158, 164));
    aco.setColorAt(0.52, QColor(96, 104, 110));
    aco.setColorAt(1, QColor(190, 196, 200));
    p.setPen(QPen(QColor(10, 12, 16), 3));
    // The outline drawn 3 right and 4 down, before the fill, becomes a drop shadow behind the
    // letters.
    p.drawPath(texto.translated(3, 4));
    p.fillPath(texto, aco);
    p.setPen(QPen(QColor(20, 22, 26), 1.5));
    p.drawPath(texto);
    p.setFont(Fonte(13, true));
    p.setPen(QColor(236, 186, 80));
    p.drawText(QRectF(0, 160, 582, 20), Qt::AlignCenter,
               QStringLiteral("U S I N A   ·   E S T A Ç Ã O   D E   C O N T R O L E"));

    // The console monitor's scan lines and dark corners.
    for (int y = 0; y < 316; y += 3)
        p.fillRect(QRectF(0, y, 582, 1), QColor(0, 0, 0, 40));
    // The vignette is clear out to 0.6 of its 360-pixel radius, 216 pixels, and darkens beyond;
    // the corners, about 331 pixels from the centre, get about alpha 136.
    QRadialGradient vinheta(QPointF(291, 158), 360);
    vinheta.setColorAt(0.6, QColor(0, 0, 0, 0));
    vinheta.setColorAt(1, QColor(0, 0, 0, 170));
    p.fillRect(img.rect(), vinheta);
    return img;
}

// Contour lines around a hill: wobbly closed rings.
void Curvas(QPainter& p, QPointF centro, double raioX, double raioY, int aneis, quint32 semente)
{
    // Draws aneis rings around centro, ring a scaled by a / aneis so the outermost has the full
    // radii; all rings use the same phases, so they are scaled copies of one shape and do not
    // cross.
    QRandomGenerator rnd(semente);
    double fase[4];
    for (double& f : fase)
        f = rnd.bounded(6.28);
    for (int a = 1; a <= aneis; ++a) {
        const double escala = static_cast<double>(a) / aneis;
        QPainterPath anel;
        // 73 points, the last at t = 2π back on the first, close each ring; the two sines make the
        // radius wobble by up to 19 percent.
        for (int i = 0; i <= 72; ++i) {
            const double t = i * 6.2831853 / 72;
            const double ruido = 1 + 0.12 * std::sin(3 * t + fase[0]) + 0.07 * std::sin(5 * t + fase[1]);
            const QPointF q(centro.x() + raioX * escala * ruido * std::cos(t),
                            centro.y() + raioY * escala * ruido * std::sin(t));
            if (i == 0)
                anel.moveTo(q);
            else
                anel.lineTo(q);
        }
        // The outermost ring is darker at alpha 170 and every third ring thicker: with 7 rings,
        // rings 3 and 6 are thick and ring 7 dark.
        p.setPen(QPen(QColor(168, 120, 70, a == aneis ? 170 : 110), a % 3 == 0 ? 1.2 : 0.7));
        p.drawPath(anel);
    }
}

void Edificio(QPainter& p, const QRectF& r, QColor cor)
{
    p.setPen(QPen(QColor(40, 30, 24), 1));
    p.setBrush(cor);
    p.drawRect(r);
    p.setBrush(Qt::NoBrush);
}

QImage Mapa()
{
    QImage img(582, 316, QImage::Format_RGB32);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    // Paper colour first, then 4000 faint specks from a fixed seed and a 24-pixel grid, all
    // beneath the features drawn after.
    p.fillRect(img.rect(), QColor(228, 220, 196));
    QRandomGenerator rnd(17);
    for (int i = 0; i < 4000; ++i) {
        p.setPen(QColor(150, 120, 80, 18 + rnd.bounded(20)));
        p.drawPoint(QPointF(rnd.bounded(582.0), rnd.bounded(316.0)));
    }
    p.setPen(QPen(QColor(170, 150, 120, 70), 0.6));
    for (int x = 0; x < 582; x += 24)
        p.drawLine(QPointF(x, 0), QPointF(x, 316));
    for (int y = 0; y < 316; y += 24)
        p.drawLine(QPointF(0, y), QPointF(582, y));

    // Each hill passes its own seed, so their wobbles differ.
    Curvas(p, QPointF(440, 98), 110, 62, 7, 1);
    Curvas(p, QPointF(170, 200), 90, 40, 5, 2);
    Curvas(p, QPointF(480, 270), 70, 30, 4, 3);

    // The river comes down from the north, fills the reservoir and leaves past the dam.
    QPainterPath rio;
    rio.moveTo(300, 0);
    rio.cubicTo(310, 60, 250, 90, 230, 120);
    rio.cubicTo(200, 170, 150, 190, 120, 215);
    rio.cubicTo(90, 240, 60, 262, 40, 316);
    // A wide dark stroke under a narrow light one gives the river banks; round caps soften its
    // ends at the top and bottom edges.
    p.setPen(QPen(QColor(70, 120, 170), 7, Qt::SolidLine, Qt::RoundCap));
    p.drawPath(rio);
    p.setPen(QPen(QColor(150, 190, 220), 3, Qt::SolidLine, Qt::RoundCap));
    p.drawPath(rio);
    QPainterPath lago;
    lago.addEllipse(QRectF(84, 168, 120, 70));
    p.fillPath(lago, QColor(120, 168, 210));
    p.setPen(QPen(QColor(60, 110, 160), 1.2));
    p.drawPath(lago);
    // Dam wall (Pos7: 30,240 76x26).
    p.setPen(QPen(QColor(70, 64, 60), 5, Qt::SolidLine, Qt::FlatCap));
    p.drawLine(QPointF(40, 253), QPointF(100, 244));
    p.setPen(QPen(QColor(200, 196, 188), 2, Qt::SolidLine, Qt::FlatCap));
    p.drawLine(QPointF(40, 253), QPointF(100, 244));

    // Roads and power lines between the places.
    p.setPen(QPen(QColor(110, 60, 40), 1.6, Qt::DashLine));
    // Each moveTo starts a new branch from a place already reached, station 3 at (113, 120) or the
    // junction at (285, 150).
    QPainterPath estrada;
    estrada.moveTo(113, 120);
    estrada.cubicTo(180, 130, 230, 150, 285, 150);
    estrada.cubicTo(330, 150, 380, 110, 440, 98);
    estrada.moveTo(285, 150);
    estrada.cubicTo(300, 200, 340, 240, 378, 253);
    estrada.cubicTo(430, 262, 500, 245, 550, 240);
    estrada.moveTo(113, 120);
    estrada.cubicTo(80, 170, 60, 210, 68, 250);
    estrada.moveTo(285, 150);
    estrada.cubicTo(295, 100, 305, 50, 308, 18);
    p.drawPath(estrada);
    p.setPen(QPen(QColor(60, 60, 70), 0.9));
    // The power line runs straight from the dam to the control centre, with a cross marking a
    // pylon every 50 pixels.
    p.drawLine(QPointF(100, 244), QPointF(550, 240));
    for (int i = 0; i <= 9; ++i) {
        // y drops 0.45 per cross so the crosses sit on the line, which falls 4 pixels over 450,
        // about 0.44 per 50.
        const double x = 100 + i * 50.0, y = 244 - i * 0.45;
        p.drawLine(QPointF(x - 3, y - 3), QPointF(x + 3, y + 3));
        p.drawLine(QPointF(x - 3, y + 3), QPointF(x + 3, y - 3));
    }

    // The seven places.
    Edificio(p, QRectF(92, 110, 42, 18), QColor(180, 80, 60));   // access station 3
    Edificio(p, QRectF(100, 104, 12, 6), QColor(150, 70, 50));
    p.setPen(QPen(QColor(40, 30, 24), 2));                       // inspection tunnel
    p.setBrush(QColor(40, 36, 34));
    // Angles are in sixteenths of a degree: 0 to 180 degrees gives the upper half of the ellipse,
    // a tunnel mouth.
    p.drawChord(QRectF(270, 140, 30, 26), 0, 180 * 16);
    p.setBrush(Qt::NoBrush);
    for (int i = 0; i < 4; ++i)                                   // old ruins
        p.fillRect(QRectF(428 + i * 8, 92 + (i % 2) * 3, 4, 12 - (i % 2) * 3), QColor(120, 100, 80));
    p.setPen(QPen(QColor(40, 30, 24), 1));
    p.drawLine(QPointF(426, 106), QPointF(458, 106));
    // The pit's gradient ends in the paper colour at zero alpha, so its edge blends into the map.
    QRadialGradient fosso(QPointF(378, 253), 30);                 // the pit
    fosso.setColorAt(0, QColor(20, 16, 14));
    fosso.setColorAt(0.6, QColor(80, 60, 44));
    fosso.setColorAt(1, QColor(228, 220, 196, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(fosso);
    p.drawEllipse(QPointF(378, 253), 34, 17);
    p.setBrush(Qt::NoBrush);
    Edificio(p, QRectF(292, 10, 34, 14), QColor(120, 140, 90));   // Diviv
    Edificio(p, QRectF(532, 232, 36, 22), QColor(80, 100, 150)); // plant control centre
    p.setPen(QPen(QColor(40, 30, 24), 1.2));
    p.drawLine(QPointF(560, 232), QPointF(560, 222));
    p.drawEllipse(QPointF(560, 221), 2.5, 2.5);

    // Markers on every place, a compass rose and the sheet's title.
    p.setBrush(QColor(200, 40, 30));
    p.setPen(QPen(QColor(60, 10, 10), 1));
    for (QPointF m : {QPointF(113, 120), QPointF(285, 150), QPointF(440, 98), QPointF(378, 253),
                      QPointF(308, 18), QPointF(550, 240), QPointF(68, 253)})
        p.drawEllipse(m, 3, 3);
    p.setBrush(Qt::NoBrush);
    const QPointF rosa(535, 50);
    p.setPen(QPen(QColor(60, 50, 40), 1));
    p.drawEllipse(rosa, 26, 26);
    p.drawEllipse(rosa, 20, 20);
    QPolygonF norte;
    // The north-south needle is filled dark and the east-west one in the paper colour, so only
    // north-south reads solid.
    norte << rosa + QPointF(0, -30) << rosa + QPointF(5, 0) << rosa + QPointF(0, 30) << rosa + QPointF(-5, 0);
    p.setBrush(QColor(60, 50, 40));
    p.drawPolygon(norte);
    QPolygonF leste;
    leste << rosa + QPointF(-30, 0) << rosa + QPointF(0, 5) << rosa + QPointF(30, 0) << rosa + QPointF(0, -5);
    p.setBrush(QColor(228, 220, 196));
    p.drawPolygon(leste);
    p.setBrush(Qt::NoBrush);
    p.setFont(Fonte(11, true));
    // The N sits just above the needle's top tip at y 20.
    p.drawText(QRectF(rosa.x() - 6, 4, 12, 12), Qt::AlignCenter, QStringLiteral("N"));

    p.setPen(QPen(QColor(60, 50, 40), 1.5));
    p.drawRect(QRectF(4, 4, 150, 34));
    p.setFont(Fonte(14, true));
    p.drawText(QRectF(4, 5, 150, 18), Qt::AlignCenter, QStringLiteral("ORVEL"));
    p.setFont(Fonte(9, false));
    p.drawText(QRectF(4, 22, 150, 14), Qt::AlignCenter, QStringLiteral("carta geral da usina"));
    // Scale bar.
    p.setPen(QPen(QColor(60, 50, 40), 1));
    // A filled 40-pixel half then an outlined one, labelled 0 at the left and 2 km at the right
    // end.
    p.fillRect(QRectF(470, 296, 40, 5), QColor(60, 50, 40));
    p.drawRect(QRectF(510, 296, 40, 5));
    p.setFont(Fonte(9, false));
    p.drawText(QRectF(460, 302, 20, 12), Qt::AlignCenter, QStringLiteral("0"));
    p.drawText(QRectF(530, 302, 40, 12), Qt::AlignCenter, QStringLiteral("2 km"));
    p.setPen(QPen(QColor(60, 50, 40), 2));
    // A 2-pixel frame one pixel inside the picture's edge.
    p.drawRect(QRectF(1, 1, 580, 314));
    return img;
}

// Draws the 32 by 7 button; when pressed the gradient runs dark to light instead of light to dark
// and the bevel's light and dark edges trade places, so it looks sunk.
QImage Botao(bool pressionado)
{
    QImage img(32, 7, QImage::Format_RGB32);
    QPainter p(&img);
    QLinearGradient g(QPointF(0, 0), QPointF(0, 7));
    g.setColorAt(0, pressionado ? QColor(52, 56, 60) : QColor(176, 182, 186));
    g.setColorAt(1, pressionado ? QColor(104, 110, 114) : QColor(86, 92, 96));
    p.fillRect(img.rect(), g);
    p.setPen(pressionado ? QColor(20, 22, 24) : QColor(226, 230, 232));
    p.drawLine(0, 0, 31, 0);
    p.drawLine(0, 0, 0, 6);
    p.setPen(pressionado ? QColor(150, 156, 160) : QColor(26, 28, 30));
    p.drawLine(0, 6, 31, 6);
    p.drawLine(31, 0, 31, 6);
    // The lamp in the button lights while it is held.
    p.fillRect(QRect(3, 2, 5, 3), pressionado ? QColor(255, 176, 40) : QColor(40, 96, 56));
    p.setPen(pressionado ? QColor(255, 230, 160) : QColor(90, 150, 100));
    // One lighter pixel at the lamp's top left as a glint.
    p.drawPoint(4, 2);
    p.setPen(QColor(0, 0, 0, 90));
    // Six grip lines, at x 12, 15, 18, 21, 24 and 27.
    for (int x = 12; x < 29; x += 3)
        p.drawLine(x, 2, x, 4);
    return img;
}

// Reduces the picture to the 256-colour palette and writes it as BMP into pasta; on failure it
// prints the path to stderr and returns false.
bool Salvar(const QImage& img, const QString& pasta, const QString& nome)
{
    const QString caminho = QDir(pasta).filePath(nome);
    if (!ParaPaleta256(img).save(caminho, "BMP")) {
        std::fprintf(stderr, "orvel-figuras: não foi possível gravar %s\n", qPrintable(caminho));
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    // The application object is needed for the fonts and text painting that follow.
    QGuiApplication app(argc, argv);
    // Exactly one argument, the output folder; anything else exits with code 2.
    if (argc != 2) {
        std::fprintf(stderr, "uso: orvel-figuras PASTA\n");
        return 2;
    }
    const QString pasta = QString::fromLocal8Bit(argv[1]);
    // Creates the folder with any missing parents; if that fails, the first Salvar reports it.
    QDir().mkpath(pasta);
    // && stops at the first picture that fails to save, so the later ones are not written and main
    // returns 1.
    const bool ok = Salvar(Pele(), pasta, QStringLiteral("pele.bmp")) &&
                    Salvar(Titulo(), pasta, QStringLiteral("titulo.bmp")) &&
                    Salvar(Mapa(), pasta, QStringLiteral("mapa.bmp")) &&
                    Salvar(Botao(true), pasta, QStringLiteral("botao_dw.bmp")) &&
                    Salvar(Botao(false), pasta, QStringLiteral("botao_up.bmp"));
    return ok ? 0 : 1;
}
