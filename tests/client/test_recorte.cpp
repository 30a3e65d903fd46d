/*
 * Checks how RetangulosDoContorno turns a picture into one rectangle for each horizontal run of
 * pixels that are not kCorRecorte, listed row by row and left to right, and how RegiaoDoContorno
 * covers the same pixels as a QRegion. The cases are a picture with no cut colour, a row that is
 * all cut colour, a run split in the middle and one ending at the last column, a paletted picture
 * whose cut colour is found through its colour table, and a null picture.
 */
#include "Recorte.h"

#include <gtest/gtest.h>

#include <QPainter>

namespace {

// Builds a picture in a 32-bit format filled with one colour, so no pixel is cut unless that
// colour is kCorRecorte.
QImage Figura(int largura, int altura, QRgb cor)
{
    QImage img(largura, altura, QImage::Format_RGB32);
    img.fill(cor);
    return img;
}

const QRgb kCinza = qRgb(90, 90, 90);

} // namespace

TEST(Recorte, PictureWithoutMagentaIsOneRectanglePerRow)
{
    // With no cut pixels, a 7 by 3 picture gives three full-width rectangles, one per row, not one
    // merged rectangle.
    const QImage img = Figura(7, 3, kCinza);
    const std::vector<QRect> r = RetangulosDoContorno(img);
    ASSERT_EQ(r.size(), 3u);
    for (int y = 0; y < 3; ++y)
        EXPECT_EQ(r[static_cast<std::size_t>(y)], QRect(0, y, 7, 1));
    EXPECT_EQ(RegiaoDoContorno(img), QRegion(0, 0, 7, 3));
}

TEST(Recorte, RowEntirelyMagentaContributesNothing)
{
    QImage img = Figura(5, 3, kCinza);
    for (int x = 0; x < 5; ++x)
        img.setPixel(x, 1, kCorRecorte);
    const std::vector<QRect> r = RetangulosDoContorno(img);
    ASSERT_EQ(r.size(), 2u);
    EXPECT_EQ(r[0], QRect(0, 0, 5, 1));
    EXPECT_EQ(r[1], QRect(0, 2, 5, 1));
    EXPECT_FALSE(RegiaoDoContorno(img).contains(QPoint(2, 1)));
}

TEST(Recorte, RunsSplitAtMagentaAndReachTheRightEdgeExactly)
{
    // Row: two grey, one magenta, three grey up to the last column.
    QImage img = Figura(6, 1, kCinza);
    img.setPixel(2, 0, kCorRecorte);
    const std::vector<QRect> r = RetangulosDoContorno(img);
    ASSERT_EQ(r.size(), 2u);
    // The two-point form of QRect is inclusive: columns 0 to 1 and 3 to 5, so widths 2 and 3.
    EXPECT_EQ(r[0], QRect(QPoint(0, 0), QPoint(1, 0)));
    EXPECT_EQ(r[1], QRect(QPoint(3, 0), QPoint(5, 0)));
    EXPECT_EQ(r[1].right() + 1, img.width()); // never beyond the picture
    EXPECT_EQ(RegiaoDoContorno(img).boundingRect(), QRect(0, 0, 6, 1));
}

TEST(Recorte, PalettedPictureIsReadThroughItsColours)
{
    // The skin is a 256-colour picture: magenta is found by colour, not by index.
    QImage img(4, 2, QImage::Format_Indexed8);
    // Index 0 is grey and index 1 is the cut colour; fill(0) paints everything grey before two
    // pixels are set to index 1.
    img.setColorTable({kCinza, kCorRecorte});
    img.fill(0);
    img.setPixel(0, 0, 1);
    img.setPixel(3, 1, 1);
    const std::vector<QRect> r = RetangulosDoContorno(img);
    ASSERT_EQ(r.size(), 2u);
    // Row 0 loses column 0, which leaves columns 1 to 3; row 1 loses column 3, which leaves
    // columns 0 to 2.
    EXPECT_EQ(r[0], QRect(1, 0, 3, 1));
    EXPECT_EQ(r[1], QRect(0, 1, 3, 1));
}

TEST(Recorte, EmptyPictureHasNoOutline)
{
    EXPECT_TRUE(RetangulosDoContorno(QImage()).empty());
    EXPECT_TRUE(RegiaoDoContorno(QImage()).isEmpty());
}
