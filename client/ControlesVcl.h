// The few control kinds the window is made of, with the behaviour the window relies on:
// pictures that size themselves and report mouse events with their own coordinates,
// labels that size themselves to their caption, filled rectangles, a progress gauge and
// notebooks of named pages.
#pragma once

#include "Input.h"

#include <QImage>
#include <QLabel>
#include <QPlainTextEdit>
#include <QStackedWidget>
#include <QWidget>

#include <functional>

namespace vcl {

using TMouseEvent = std::function<void(QWidget* Sender, TMouseButton Button, TShiftState Shift, int X, int Y)>;
using TMouseMoveEvent = std::function<void(QWidget* Sender, TShiftState Shift, int X, int Y)>;

// Arial (a metric-compatible face where Arial is missing) at a pixel size.
QFont FonteArial(int pixels, bool negrito);
// The small bitmap face of the original layout, or the nearest narrow face there is.
QFont FonteSmallFonts(int pixels, bool negrito);

class TImage : public QWidget {
    Q_OBJECT
public:
    explicit TImage(QWidget* parent = nullptr);

    const QImage& Picture() const { return FPicture; }
    // With AutoSize the control takes the picture's size.
    void SetPicture(const QImage& figura);
    void SetAutoSize(bool on) { FAutoSize = on; }

    TMouseEvent OnMouseDown;
    TMouseEvent OnMouseUp;
    TMouseMoveEvent OnMouseMove;

protected:
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;

private:
    QImage FPicture;
    bool FAutoSize = true;
};

class TLabel : public QLabel {
    Q_OBJECT
public:
    explicit TLabel(QWidget* parent = nullptr) : QLabel(parent) {}
    QString Caption() const { return text(); }
    // A label without a fixed size grows and shrinks with its caption.
    void SetCaption(const QString& texto);
    void SetAutoSize(bool on) { FAutoSize = on; }

private:
    bool FAutoSize = true;
};

// A rectangle filled with its brush colour and outlined with a thin black pen.
class TShape : public QWidget {
    Q_OBJECT
public:
    explicit TShape(QWidget* parent = nullptr) : QWidget(parent) {}
    QColor BrushColor() const { return FBrush; }
    void SetBrushColor(const QColor& c);

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    QColor FBrush = Qt::white;
};

// A horizontal progress bar without text. The maximum never goes below the minimum and
// the progress stays within both.
class TGauge : public QWidget {
    Q_OBJECT
public:
    explicit TGauge(QWidget* parent = nullptr) : QWidget(parent) {}
    int MinValue() const { return FMin; }
    int MaxValue() const { return FMax; }
    int Progress() const { return FProgress; }
    void SetMaxValue(int v);
    void SetProgress(int v);
    void SetBackColor(const QColor& c) { FBack = c; update(); }
    void SetForeColor(const QColor& c) { FFore = c; update(); }
    QColor BackColor() const { return FBack; }
    QColor ForeColor() const { return FFore; }

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    int FMin = 0;
    int FMax = 100;
    int FProgress = 0;
    QColor FBack = Qt::white;
    QColor FFore = Qt::black;
};

class TNotebook : public QStackedWidget {
    Q_OBJECT
public:
    explicit TNotebook(QWidget* parent = nullptr) : QStackedWidget(parent) {}
    // A new page with its name; pages keep the notebook's background colour.
    QWidget* AdicionarPagina(const QString& nome);
    int PageIndex() const { return currentIndex(); }
    void SetPageIndex(int i) { setCurrentIndex(i); }
    QString NomePagina(int i) const;
};

// A plain text box that takes at most a number of characters from the keyboard.
class TMemo : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit TMemo(QWidget* parent = nullptr) : QPlainTextEdit(parent) {}
    void SetMaxLength(int n) { FMaxLength = n; }
    QStringList Lines() const;
    void SetLines(const QStringList& linhas);
    void AdicionarLinha(const QString& linha);

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void insertFromMimeData(const QMimeData* source) override;

private:
    int FMaxLength = 0;
};

// Colours and font of a control's text and background.
void Cores(QWidget* w, const QColor& texto, const QColor& fundo);

} // namespace vcl
