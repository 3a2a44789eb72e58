/*
 * Chooses the dialog font and converts dialog units to pixels with that font's measurements.
 * ForFont derives the two base units, and the Map functions scale by them, over 4 horizontally and
 * over 8 vertically.
 */
#include "platform/Platform.h"

#include <QFontDatabase>
#include <QFontMetrics>

namespace
{
constexpr const char* kTahomaFile = "/usr/share/wine/fonts/tahoma.ttf";
// 8 points on a 96-dpi desktop, the size the dialog layouts were made for.
constexpr int kDialogFontPixels = 11;

QString TahomaFamily()
{
    if (QFontDatabase::families().contains(QStringLiteral("Tahoma")))
    {
        return QStringLiteral("Tahoma");
    }
    const int id = QFontDatabase::addApplicationFont(QString::fromLatin1(kTahomaFile));
    // If the file could not be loaded, id is -1 and the list is empty, which makes DialogFont fall
    // back to the system font.
    const QStringList families = QFontDatabase::applicationFontFamilies(id);
    return families.isEmpty() ? QString() : families.front();
}
} // namespace

QFont DialogFont()
{
    // Looked up once, on the first call; a Tahoma installed later is not noticed until the program
    // restarts.
    static const QString family = TahomaFamily();
    QFont font =
        family.isEmpty() ? QFontDatabase::systemFont(QFontDatabase::GeneralFont) : QFont(family);
    if (family.isEmpty())
    {
        font.setStyleHint(QFont::SansSerif);
    }
    font.setPixelSize(kDialogFontPixels);
    font.setWeight(QFont::Normal);
    font.setItalic(false);
    return font;
}

CDialogBaseUnits CDialogBaseUnits::ForFont(const QFont& font)
{
    const QFontMetrics metrics(font);
    const int width = metrics.horizontalAdvance(
        QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
    // The string has 52 letters, so dividing by 26 gives twice the average, and adding 1 before
    // halving rounds it: 291 pixels give 11, then 12 / 2 = 6.
    return CDialogBaseUnits{(width / 26 + 1) / 2, metrics.ascent() + metrics.descent()};
}

namespace
{
// a * b / c rounded half away from zero, in 64 bits.
int MulDiv(int a, int b, int c)
{
    // With x = 6, 5 units give 30, and (30 + 2) / 4 = 8 for 7.5; -5 units give -8. The half takes
    // the product's sign because integer division truncates towards zero.
    const std::int64_t product = std::int64_t(a) * b;
    const std::int64_t half = c / 2;
    return int(product >= 0 ? (product + half) / c : (product - half) / c);
}
} // namespace

int CDialogBaseUnits::MapX(int dialogUnits) const
{
    return MulDiv(dialogUnits, x, 4);
}
int CDialogBaseUnits::MapY(int dialogUnits) const
{
    return MulDiv(dialogUnits, y, 8);
}

QRect CDialogBaseUnits::MapRect(int left, int top, int width, int height) const
{
    const int l = MapX(left);
    const int t = MapY(top);
    // The far edges are mapped, not the sizes, so neighbouring rectangles meet without gap or
    // overlap despite rounding. The 1 is subtracted because QRect's second corner is its last
    // pixel inside.
    return QRect(QPoint(l, t), QPoint(MapX(left + width) - 1, MapY(top + height) - 1));
}
